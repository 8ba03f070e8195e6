// Test support: a pointer source that plays like a monkey, from a seed. Each frame it may
// press somewhere on the screen, drag, let go, tap, flick within the frame, press one of the
// game's keys or turn the wheel, with the odds of a hurried player: short presses and
// swipes, a tap now and then, a key every few seconds. The same seed gives the same samples.
// Used only by *_test.cpp files.
#pragma once

#include <cstdint>
#include <random>

#include "engine/input/pointer_input.h"

namespace Engine::Testing {

class MonkeyPointer final : public IPointerSource {
 public:
  MonkeyPointer(std::uint64_t seed, Vec2 screen) : _random(seed), _screen(screen) {}

  PointerSample Poll() override {
    PointerSample s{_held, _at};
    if (_held) {
      if (Chance(0.12)) {
        _held = false;
        s.pressed = false;
      } else {
        // Mostly the strokes of a swipe; now and then a jump across the screen.
        _at += Chance(0.05) ? Vec2{Between(-_screen.x, _screen.x), Between(-_screen.y, _screen.y)} * 0.5f
                            : Vec2{Between(-40.0f, 40.0f), Between(-40.0f, 40.0f)};
        _at = Vec2{Clamp(_at.x, _screen.x), Clamp(_at.y, _screen.y)};
      }
      s.position = _at;
    } else if (Chance(0.08)) {
      _at = Anywhere();
      _held = true;
      s = {true, _at};
    } else if (Chance(0.04)) {
      _at = Anywhere();
      s = {false, _at, true};
    } else if (Chance(0.02)) {  // a flick that went down and moved within one frame
      const Vec2 from = Anywhere();
      _at = Vec2{Clamp(from.x + Between(-200.0f, 200.0f), _screen.x), from.y};
      _held = true;
      s = {true, _at};
      s.pressedAt = from;
    }
    if (Chance(0.015)) s.keysDown = KeyBit(static_cast<Key>(Below(7)));
    if (Chance(0.01)) s.wheel = static_cast<float>(Below(5)) - 2.0f + 0.5f;
    return s;
  }
  Vec2 ScreenSize() const override { return _screen; }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < p; }
  float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_random); }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }
  Vec2 Anywhere() { return {Between(0.0f, _screen.x), Between(0.0f, _screen.y)}; }
  static float Clamp(float v, float side) { return v < 0.0f ? 0.0f : v > side ? side : v; }

  std::mt19937_64 _random;
  Vec2 _screen;
  Vec2 _at{0.0f};
  bool _held = false;
};

}  // namespace Engine::Testing
