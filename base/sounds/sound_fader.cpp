/*
 * Keeps a list of running fades, one entry per channel, and moves each channel's volume by rate
 * times frame time. SetFade adds, rewrites or removes an entry; ExecuteFader calls Step once per
 * frame, which updates the entries and drops the finished ones. Fades move only while that routine
 * is being run.
 */
#include "base/sounds/sound_fader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Pavobase::Sounds {

void SoundFader::FaderState::Update() {
  const float v = Channel->Volume();
  // The bounds are the current volume and the target, in either direction. At 0.01 with rate -1
  // and a frame of 1/60 s the sum is about -0.007, which is clamped to the target 0.
  const float low = std::min(TargetVolume, v);
  const float high = std::max(TargetVolume, v);
  Channel->SetVolume(std::clamp(v + DeltaVolume * Engine::Time::DeltaTime(), low, high));
}

void SoundFader::SetFade(const std::shared_ptr<ISoundChannel>& channel, float targetVolume, float seconds) {
  // The negated test also catches NaN, which fails both comparisons; std::clamp alone would not
  // turn it into a number.
  if (!(targetVolume >= 0.0f && targetVolume <= 1.0f)) {
    const float clamped = std::isnan(targetVolume) ? 0.0f : std::clamp(targetVolume, 0.0f, 1.0f);
    Engine::Log::Warningf("SoundFader: target volume {} of channel {} is outside 0..1; fading to {}", targetVolume,
                          channel->Id(), clamped);
    targetVolume = clamped;
  }
  if (!(seconds >= 0.0f)) {
    Engine::Log::Warningf("SoundFader: fade time {} of channel {} is not 0 or more; setting the volume at once",
                          seconds, channel->Id());
    seconds = 0.0f;
  }
  const int index = IndexOf(*channel);
  if (seconds == 0.0f) {
    channel->SetVolume(targetVolume);
    if (index >= 0) _states.erase(_states.begin() + index);
    return;
  }
  FaderState& state = index >= 0 ? _states[index] : _states.emplace_back(FaderState{channel});
  state.TargetVolume = targetVolume;
  // From 1 to 0.25 in 0.25 s the rate is -3 per second.
  state.DeltaVolume = (targetVolume - channel->Volume()) / seconds;
}

bool SoundFader::IsFadingOut(const ISoundChannel& channel) const {
  const int index = IndexOf(channel);
  return index >= 0 && _states[index].DeltaVolume < 0.0f;
}

Engine::Routine SoundFader::ExecuteFader() {
  while (true) {
    Step();
    co_await Engine::NextFrame{};
  }
}

void SoundFader::Step() {
  for (FaderState& state : _states) {
    state.Update();
    if (state.IsCompleted()) _removeList.push_back(state);
  }
  // Removal waits until the loop over _states has ended, because erasing inside it would
  // invalidate the iteration. Each index is looked up afresh, since earlier erasures shift the
  // later entries.
  for (const FaderState& done : _removeList) {
    if (done.TargetVolume == 0.0f) done.Channel->Stop();
    _states.erase(_states.begin() + IndexOf(*done.Channel));
  }
  _removeList.clear();
}

int SoundFader::IndexOf(const ISoundChannel& channel) const {
  const auto found =
      std::find_if(_states.begin(), _states.end(), [&](const FaderState& s) { return s.Channel.get() == &channel; });
  return found == _states.end() ? -1 : static_cast<int>(found - _states.begin());
}

}  // namespace Pavobase::Sounds
