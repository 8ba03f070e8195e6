// A score accumulator that reports each new total to one observer.
#pragma once

#include <functional>

namespace App::GameScene {

class ScoreObserver {
 public:
  explicit ScoreObserver(int score) : _desired(score) {}

  int Current() const { return _desired; }
  // Replaces the observer (an empty one removes it).
  void SetObserver(std::function<void(int)> observer) { _observer = std::move(observer); }
  // Adds to the total, saturating at the int's limits, then reports the new total if an observer
  // is set.
  void Add(int qt);

 private:
  int _desired;
  std::function<void(int)> _observer;
};

}  // namespace App::GameScene
