// A component that plays one clip at a time on one voice of the audio system's back end.
// The voice is created at the first need and released when the source is destroyed; a source
// never plays by itself (there is no play-on-awake), and disabling it stops what it plays.
// Template fields: "_clip" (sound path, "Sounds/hit_01"), "_loop", "_volume" (0..1), "_mute".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/component.h"

namespace Engine {

class AudioSystem;

class AudioSource final : public Component {
 public:
  const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
  // The clip the next Play starts; what plays now goes on.
  void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }
  bool Loop() const { return _loop; }
  // Read at the next Play.
  void SetLoop(bool loop) { _loop = loop; }
  float Volume() const { return _volume; }
  // Clamped to 0..1 (a NaN is reported and taken as 0); heard at once.
  void SetVolume(float volume);
  bool Mute() const { return _mute; }
  // A muted source goes on playing, silently; heard at once.
  void SetMute(bool mute);

  // Starts the clip from its beginning, once or looping. Without a clip, or on a disabled
  // source, it logs a warning and does nothing.
  void Play();
  // Plays a stream made while it plays (a video's sound) until stopped. On a disabled source
  // it logs a warning and does nothing.
  void PlayStream(std::shared_ptr<AudioStream> stream);
  void Stop();
  bool IsPlaying() const;
  // Holds what plays where it is (it still counts as playing) or goes on from there; the next
  // Play or Stop ends a pause.
  void SetPaused(bool paused);
  bool IsPaused() const;
  // Game time (Time::Now) of the last Play that started a clip; none before the first.
  std::optional<double> StartTime() const { return _startTime; }

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Whether the source holds a voice on the back end installed now.
  bool HasLiveVoice(const AudioSystem& system) const;
  // Creates the voice when there is none on the current back end; false if it cannot.
  bool AcquireVoice(AudioSystem& system);

  std::shared_ptr<const AudioClip> _clip;
  bool _loop = false;
  float _volume = 1.0f;
  bool _mute = false;
  std::optional<double> _startTime;
  std::optional<VoiceId> _voice;
  std::uint64_t _voiceEpoch = 0;
};

}  // namespace Engine
