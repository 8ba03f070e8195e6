/*
 * Hands a subscription's stop callback over on assignment and runs it at most once.
 */
#include "engine/reactive/subscription.h"

namespace Engine::Reactive {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    _dispose = std::exchange(other._dispose, {});
  }
  return *this;
}

void Subscription::Dispose() {
  // Emptied before the call, so a Dispose from within the callback does nothing.
  if (auto dispose = std::exchange(_dispose, {})) dispose();
}

}  // namespace Engine::Reactive
