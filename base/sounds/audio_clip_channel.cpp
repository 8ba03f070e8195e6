/*
 * Drives the engine audio sources behind one channel. Play checks that the entity has a clip,
 * picks the source, hands it the clip, loop flag and remembered volume, and records the start time
 * and id last, so its early returns leave both as they were. Volume changes reach the active
 * source alone, while pausing and stopping go to every source that still exists.
 */
#include "base/sounds/audio_clip_channel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Pavobase::Sounds {

AudioClipChannel::AudioClipChannel(int id, Engine::SceneObject& go, bool doubleBuffer) : _id(id) {
  const int count = doubleBuffer ? 2 : 1;
  for (int i = 0; i < count; ++i) _sources.emplace_back(&go.AddComponent<Engine::AudioSource>());
}

bool AudioClipChannel::IsPlaying() const {
  const Engine::AudioSource* source = ActiveSource();
  return source && source->IsPlaying();
}

void AudioClipChannel::SetVolume(float volume) {
  // NaN is tested first because clamp's comparisons are false for it and would hand it back
  // unchanged.
  _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (Engine::AudioSource* source = ActiveSource()) source->SetVolume(_volume);
}

void AudioClipChannel::Play(const ISoundEntity& entity, int loopCount) {
  std::shared_ptr<const Engine::AudioClip> clip = entity.GetSource<Engine::AudioClip>();
  if (!clip) {
    Engine::Log::Warningf("Unsupported Source Type: sound \"{}\" has no audio clip (channel {})", entity.Id(), _id);
    return;
  }
  if (Engine::AudioSource* playing = ActiveSource(); playing && playing->IsPlaying()) {
    playing->Stop();
    // Two sources alternate 0, 1, 0; with one, (0 + 1) % 1 stays 0.
    _activeSource = (_activeSource + 1) % static_cast<int>(_sources.size());
  }
  Engine::AudioSource* source = ActiveSource();
  if (!source) {
    Engine::Log::Errorf("sound channel {}: its audio source was destroyed; \"{}\" is not played", _id, entity.Id());
    return;
  }
  // Stop leaves the source muted, so a new start has to lift that.
  source->SetMute(false);
  source->SetClip(std::move(clip));
  source->SetLoop(loopCount < 0);
  source->SetVolume(_volume);
  source->Play();
  _startTime = static_cast<float>(Engine::Time::Now());
  _entityId = entity.Id();
}

void AudioClipChannel::SetPaused(bool paused) {
  for (const auto& ref : _sources) {
    if (Engine::AudioSource* source = ref.Get()) source->SetPaused(paused);
  }
}

void AudioClipChannel::Stop() {
  for (const auto& ref : _sources) {
    if (Engine::AudioSource* source = ref.Get()) {
      source->SetMute(true);
      source->Stop();
      source->SetClip(nullptr);
    }
  }
}

}  // namespace Pavobase::Sounds
