#include "app/game/values/score_observer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace App::GameScene {

void ScoreObserver::Add(int qt) {
  // Summed wide and held to the int's range, so that a large addition saturates instead of
  // overflowing.
  const std::int64_t sum = static_cast<std::int64_t>(_desired) + qt;
  _desired =
      static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (_observer) _observer(_desired);
}

}  // namespace App::GameScene
