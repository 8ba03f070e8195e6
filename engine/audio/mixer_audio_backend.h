// The back end that plays through a real device with SDL2_mixer: one mixer channel per voice.
// The mixer runs on SDL's audio thread, so Update has nothing to do.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip_cache.h"

namespace Engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  ~MixerAudioBackend() override { Close(); }

  std::string_view Name() const override { return "SDL2_mixer"; }
  void Update(double) override {}

 protected:
  // Starts SDL's audio subsystem (driver from SDL_AUDIODRIVER) and opens the default device.
  bool OpenDevice(std::string& error) override;
  void CloseDevice() override;
  void SetVoiceCount(int count) override;
  void PlayVoice(int index, const AudioClip& clip, bool loop) override;
  void StopVoice(int index) override;
  void ApplyVolume(int index, float volume) override;
  bool IsVoicePlaying(int index) const override;

 private:
  AudioClipCache _cache;
};

}  // namespace Engine
