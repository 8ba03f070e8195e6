/*
 * Keeps the touching pairs sorted by key, so that new contacts fall out of a set difference with
 * the step's awake pairs. Update drops forgotten bodies before anything else, because it later
 * reads the body pointers of the stored pairs.
 */
#include "engine/physics/trigger_contacts.h"

#include <algorithm>

#include "engine/physics/physics_body.h"

namespace Engine {

std::vector<TriggerContact> TriggerContacts::Update(std::vector<TriggerContact> awakeTouching) {
  DropForgotten();
  std::sort(awakeTouching.begin(), awakeTouching.end());
  auto same = [](const TriggerContact& a, const TriggerContact& b) { return a.key == b.key; };
  awakeTouching.erase(std::unique(awakeTouching.begin(), awakeTouching.end(), same), awakeTouching.end());

  std::vector<TriggerContact> entered;
  std::set_difference(awakeTouching.begin(), awakeTouching.end(), _touching.begin(), _touching.end(),
                      std::back_inserter(entered));
  // This must follow the difference, or continuing contacts would count as new. Awake pairs that
  // still touch come back in the merge, the others have ended, and pairs with both sides asleep
  // stay.
  std::erase_if(_touching, [](const TriggerContact& c) { return c.first->AwakeInStep() || c.second->AwakeInStep(); });
  std::vector<TriggerContact> touching;
  touching.reserve(_touching.size() + awakeTouching.size());
  std::merge(_touching.begin(), _touching.end(), awakeTouching.begin(), awakeTouching.end(),
             std::back_inserter(touching));
  _touching = std::move(touching);
  return entered;
}

void TriggerContacts::Forget(const PhysicsBody& body) {
  if (_touching.empty()) return;
  _gone.insert(body.Id());
  if (_gone.size() >= _touching.size()) DropForgotten();
}

void TriggerContacts::DropForgotten() {
  if (_gone.empty()) return;
  std::erase_if(_touching, [this](const TriggerContact& c) {
    return _gone.count(c.key.first) != 0 || _gone.count(c.key.second) != 0;
  });
  _gone.clear();
}

}  // namespace Engine
