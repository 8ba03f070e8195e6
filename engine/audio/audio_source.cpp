/*
 * Turns play, stop, pause and level requests on a component into calls on one voice of the current
 * audio back end. Clip, loop, volume and mute are kept in the source, so they can be set before a
 * voice exists: AcquireVoice hands over volume and mute when it makes one, and Play passes clip
 * and loop. The remaining requests first ask HasLiveVoice, and do nothing or answer false when the
 * voice belongs to a replaced back end.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace Engine {

REGISTER_COMPONENT(AudioSource, "AudioSource");

namespace {

// The audio system, or null once the runtime that owned it has ended.
AudioSystem* ExistingSystem() { return Service<AudioSystem>::Find(); }

}  // namespace

void AudioSource::SetVolume(float volume) {
  // A NaN is replaced before the clamp, since std::clamp only compares and would hand it through.
  // The clamped value is stored even without a voice: 2.0 becomes 1 and reaches the voice when
  // AcquireVoice makes it.
  if (std::isnan(volume)) {
    Log::Warningf("audio: AudioSource on '{}': volume is not a number; using 0", Owner().Name());
    volume = 0.0f;
  }
  _volume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioSystem* system = ExistingSystem(); system && HasLiveVoice(*system)) {
    system->Backend().SetVolume(*_voice, _volume);
  }
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  if (AudioSystem* system = ExistingSystem(); system && HasLiveVoice(*system)) {
    system->Backend().SetMute(*_voice, _mute);
  }
}

void AudioSource::Play() {
  if (!_clip) {
    Log::Warningf("audio: AudioSource on '{}' has no clip to play", Owner().Name());
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warningf("audio: AudioSource on '{}' is disabled and cannot play \"{}\"", Owner().Name(), _clip->Name());
    return;
  }
  AudioSystem& system = AudioSystem::Current();
  // The refusals come before this, so a refused Play takes no voice; when no voice can be had,
  // _startTime keeps its old value.
  if (!AcquireVoice(system)) return;
  system.Backend().Play(*_voice, *_clip, _loop);
  _startTime = Time::Now();
}

void AudioSource::PlayStream(std::shared_ptr<AudioStream> stream) {
  if (!IsActiveAndEnabled()) {
    Log::Warningf("audio: AudioSource on '{}' is disabled and cannot play a stream", Owner().Name());
    return;
  }
  AudioSystem& system = AudioSystem::Current();
  if (!AcquireVoice(system)) return;
  system.Backend().PlayStream(*_voice, std::move(stream));
  _startTime = Time::Now();
}

void AudioSource::Stop() {
  if (AudioSystem* system = ExistingSystem(); system && HasLiveVoice(*system)) system->Backend().Stop(*_voice);
}

void AudioSource::SetPaused(bool paused) {
  if (AudioSystem* system = ExistingSystem(); system && HasLiveVoice(*system)) {
    system->Backend().SetPaused(*_voice, paused);
  }
}

bool AudioSource::IsPaused() const {
  AudioSystem* system = ExistingSystem();
  return system && HasLiveVoice(*system) && system->Backend().IsPaused(*_voice);
}

bool AudioSource::IsPlaying() const {
  AudioSystem* system = ExistingSystem();
  return system && HasLiveVoice(*system) && system->Backend().IsPlaying(*_voice);
}

void AudioSource::ReadFields(FieldReader& reader) {
  reader.Read("_clip", _clip);
  reader.Read("_loop", _loop);
  reader.Read("_mute", _mute);
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
  if (reader.Read("_volume", _volume) && !(_volume >= 0.0f && _volume <= 1.0f)) {
    reader.Fail("_volume", "must be within 0 and 1");
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  AudioSystem* system = ExistingSystem();
  // A voice of a replaced back end is left alone: its id could name another source's voice on the
  // new one.
  if (!system || !HasLiveVoice(*system)) return;
  AudioBackend& backend = system->Backend();
  if (backend.IsOpen()) backend.ReleaseVoice(*_voice);
  _voice.reset();
}

bool AudioSource::HasLiveVoice(const AudioSystem& system) const {
  return _voice && _voiceEpoch == system.BackendEpoch();
}

bool AudioSource::AcquireVoice(AudioSystem& system) {
  if (HasLiveVoice(system)) return true;
  AudioBackend& backend = system.Backend();
  const VoiceId voice = backend.CreateVoice();
  if (voice == VoiceId{}) {
    _voice.reset();
    return false;  // the back end said why
  }
  _voice = voice;
  // Read after system.Backend(), which may open a deferred device and raise the epoch; an earlier
  // value would make the new voice look dead at once.
  _voiceEpoch = system.BackendEpoch();
  backend.SetVolume(voice, _volume);
  backend.SetMute(voice, _mute);
  return true;
}

}  // namespace Engine
