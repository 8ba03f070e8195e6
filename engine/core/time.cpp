/*
 * Answers time queries from the runtime's shared TimeState and measures real frame lengths on a
 * steady clock. WallFrameClock keeps only its own last timestamp and never touches that state.
 */
#include "engine/core/time.h"

#include <chrono>
#include <thread>

#include "engine/core/service.h"

namespace Engine {
namespace {

const TimeState& State() { return Service<TimeState>::Get(); }

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Inside a fixed step the answer ignores both the measured frame and the time scale.
float Time::DeltaTime() { return State().inFixedStep ? FixedStep : State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::Now() { return State().now; }
double Time::UnscaledNow() { return State().unscaledNow; }
std::int64_t Time::FrameCount() { return State().frameCount; }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { Service<TimeState>::Get().timeScale = scale < 0.0f ? 0.0f : scale; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Service<TimeState>::Get().targetFrameRate = fps; }
bool Time::InFixedStep() { return State().inFixedStep; }

WallFrameClock::WallFrameClock() : _last(WallSeconds()) {}

void WallFrameClock::Reset(int targetFrameRate) {
  // Backdates the last frame by one period: at 60, _last lies 1/60 s ago, so NextDelta finds its
  // due time already reached and returns about 0.0167.
  _last = WallSeconds() - (targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0);
}

double WallFrameClock::NextDelta(int targetFrameRate) {
  if (targetFrameRate > 0) {
    const double due = _last + 1.0 / targetFrameRate;
    // Sleep most of the way, then spin the last millisecond for an even pace.
    while (WallSeconds() < due - 0.001) std::this_thread::sleep_for(std::chrono::microseconds(500));
    while (WallSeconds() < due) {
    }
  }
  const double now = WallSeconds();
  const double delta = now - _last;
  // Keeps the time measured, not the due time, so a late frame is not made up by shortening the
  // next.
  _last = now;
  return delta;
}

}  // namespace Engine
