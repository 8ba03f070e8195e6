#include "engine/physics/trigger_contacts.h"

#include <algorithm>

#include "engine/physics/physics_body.h"

namespace Engine {

std::vector<TriggerContact> TriggerContacts::Update(std::vector<TriggerContact> awakeTouching) {
  std::sort(awakeTouching.begin(), awakeTouching.end());
  auto same = [](const TriggerContact& a, const TriggerContact& b) { return a.key == b.key; };
  awakeTouching.erase(std::unique(awakeTouching.begin(), awakeTouching.end(), same), awakeTouching.end());

  std::vector<TriggerContact> entered;
  std::set_difference(awakeTouching.begin(), awakeTouching.end(), _touching.begin(), _touching.end(),
                      std::back_inserter(entered));
  std::erase_if(_touching, [](const TriggerContact& c) { return c.first->AwakeInStep() || c.second->AwakeInStep(); });
  std::vector<TriggerContact> touching;
  touching.reserve(_touching.size() + awakeTouching.size());
  std::merge(_touching.begin(), _touching.end(), awakeTouching.begin(), awakeTouching.end(),
             std::back_inserter(touching));
  _touching = std::move(touching);
  return entered;
}

void TriggerContacts::Forget(const PhysicsBody& body) {
  std::erase_if(_touching, [&body](const TriggerContact& c) { return c.first == &body || c.second == &body; });
}

}  // namespace Engine
