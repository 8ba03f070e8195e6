/*
 * Updates the total before the callback, so Current() already agrees inside it.
 */
#include "app/game/values/score_observer.h"

namespace App::GameScene {

void ScoreObserver::Add(int qt) {
  _desired += qt;
  if (_observer) _observer(_desired);
}

}  // namespace App::GameScene
