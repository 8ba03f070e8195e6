// Which trigger contacts exist from one step to the next, so that each is reported once,
// when it begins. Only pairs with a side that was awake in the step are re-read from Bullet;
// a pair whose bodies both slept cannot have changed and stays as it was, so triggers resting
// on the scenery cost a step nothing.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine {

class PhysicsBody;

struct TriggerContact {
  // Attachment ids, lower first.
  std::pair<std::uint64_t, std::uint64_t> key;
  PhysicsBody* first;  // a trigger: its side hears of the contact first
  PhysicsBody* second;

  bool operator<(const TriggerContact& other) const { return key < other.key; }
};

class TriggerContacts {
 public:
  // Takes the touching pairs that have an awake side (any order); returns those that are new.
  std::vector<TriggerContact> Update(std::vector<TriggerContact> awakeTouching);
  // Forgets every contact of a body that leaves the world. The contacts go in batches (at the
  // next Update, or once as many bodies left as there are contacts), so that tearing down
  // many bodies costs each one a constant amount.
  void Forget(const PhysicsBody& body);

 private:
  void DropForgotten();

  std::vector<TriggerContact> _touching;    // sorted by key
  std::unordered_set<std::uint64_t> _gone;  // ids of bodies whose contacts still wait to be dropped
};

}  // namespace Engine
