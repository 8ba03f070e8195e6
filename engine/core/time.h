// Frame and game time. Game time is scaled by TimeScale; during FixedUpdate, DeltaTime is
// the fixed step, as the physics and the movers that ride it expect.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
 public:
  static constexpr float FixedStep = 0.02f;
  // Longest frame the simulation catches up on; a longer stall is dropped, not replayed.
  static constexpr float MaxFrameDelta = 0.25f;

  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return FixedStep; }
  // Scaled game time in seconds since the engine started (double: long sessions stay exact).
  static double Now();
  static double UnscaledNow();
  static std::int64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool InFixedStep();
};

// The clock's state, owned by the runtime; Time reads the current runtime's copy.
struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double now = 0.0;
  double unscaledNow = 0.0;
  std::int64_t frameCount = 0;
  float timeScale = 1.0f;
  int targetFrameRate = 60;
  bool inFixedStep = false;
  double fixedAccumulator = 0.0;
};

// Where frame deltas come from: an exact 1/60 s clock for reproducible headless runs,
// or the wall clock with pacing for the window.
class IFrameClock {
 public:
  virtual ~IFrameClock() = default;
  // Waits as needed and returns the seconds since the previous frame.
  virtual double NextDelta(int targetFrameRate) = 0;
};

class ExactFrameClock final : public IFrameClock {
 public:
  explicit ExactFrameClock(double delta = 1.0 / 60.0) : _delta(delta) {}
  double NextDelta(int) override { return _delta; }

 private:
  double _delta;
};

class WallFrameClock final : public IFrameClock {
 public:
  WallFrameClock();
  double NextDelta(int targetFrameRate) override;
  // Forgets the time since the last frame (at the start, and after a pause so game time does
  // not jump): the next frame is due at once and counts as one frame at the target rate.
  void Reset(int targetFrameRate);

 private:
  double _last;
};

}  // namespace Engine
