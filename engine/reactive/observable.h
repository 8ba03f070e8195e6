// Reactive event streams (the Observer pattern with filters): a stream is made from a
// widget's event and narrowed by filters before a listener subscribes to it.
//   _clicks = Observable<>::FromEvent(button, button.OnClick())
//                 .ThrottleFirst(0.5).TakeUntilDestroyed(Owner()).Subscribe(handler);
// - First: only the first event ever passes.
// - ThrottleFirst(s): an event passes when none has passed in the s seconds of game time
//   before it; the rest of that window is dropped.
// - TakeUntilDestroyed(object): nothing is delivered once the object is destroyed (or
//   being destroyed), whoever still holds the subscription.
// Each Subscribe starts the filters afresh. A stream over an event whose owner is gone
// delivers nothing and disposes without touching the event. Depends on engine/core
// (Object, Time).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/reactive/subscription.h"

namespace Engine::Reactive {

template <typename... Args>
class Observable {
 public:
  using Observer = std::function<void(Args...)>;
  using SubscribeFunction = std::function<Subscription(Observer)>;

  explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

  // Any event with AddListener(listener) -> handle and RemoveListener(handle), owned by
  // `owner` (the widget whose member it is).
  template <typename Event>
  static Observable FromEvent(const Object& owner, Event& event) {
    return Observable([&owner, &event](Observer observer) {
      Ref<const Object> alive(&owner);
      const int handle = event.AddListener(std::move(observer));
      return Subscription([alive, &event, handle] {
        if (alive) event.RemoveListener(handle);
      });
    });
  }

  Observable First() const {
    return Narrow([] { return [passed = false](Args...) mutable { return !std::exchange(passed, true); }; });
  }

  Observable ThrottleFirst(double seconds) const {
    return Narrow([seconds] {
      return [seconds, windowEnd = std::optional<double>()](Args...) mutable {
        // Real time, not game time: the window is for the player's fingers, and a paused
        // game (time scale 0) still takes clicks. The time is summed from frame deltas; allow
        // for the rounding of that sum.
        constexpr double Tolerance = 1e-7;
        const double now = Time::UnscaledNow();
        if (windowEnd && now + Tolerance < *windowEnd) return false;
        windowEnd = now + seconds;
        return true;
      };
    });
  }

  Observable TakeUntilDestroyed(const Object& object) const {
    return Narrow([&object] {
      return [alive = Ref<const Object>(&object)](Args...) { return alive && !alive->IsDestroying(); };
    });
  }

  Subscription Subscribe(Observer observer) const { return _subscribe(std::move(observer)); }

 private:
  // A stream passing what a fresh predicate (one per subscription) lets through.
  template <typename MakePredicate>
  Observable Narrow(MakePredicate makePredicate) const {
    return Observable([source = _subscribe, makePredicate](Observer observer) {
      auto passes = std::make_shared<decltype(makePredicate())>(makePredicate());
      return source([passes, observer = std::move(observer)](Args... args) {
        if ((*passes)(args...)) observer(args...);
      });
    });
  }

  SubscribeFunction _subscribe;
};

}  // namespace Engine::Reactive
