// The back end that plays through a real device with SDL2_mixer: one mixer channel per voice.
// The mixer runs on SDL's audio thread, so Update has nothing to do. A stream plays on its
// channel as an endless silent chunk whose samples a channel effect replaces with the stream's
// (the effect runs before the channel's volume is applied, so volume and mute still work).
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "engine/audio/audio_backend.h"

#include "engine/audio/audio_clip_cache.h"

struct Mix_Chunk;

namespace Engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  ~MixerAudioBackend() override { Close(); }

  std::string_view Name() const override { return "SDL2_mixer"; }
  void Update(double) override {}
  AudioFormat OutputFormat() const override { return _format; }

 protected:
  // Starts SDL's audio subsystem (driver from SDL_AUDIODRIVER) and opens the default device.
  // After a failure the subsystem stays started until the next open.
  bool OpenDevice(std::string& error) override;
  void CloseDevice() override;
  void SetVoiceCount(int count) override;
  bool PrepareClip(const AudioClip& clip) override {
    return clip.Streamed() ? _cache.GetMusic(clip) != nullptr : _cache.Get(clip) != nullptr;
  }
  void PlayVoice(int index, const AudioClip& clip, bool loop) override;
  void PlayStreamVoice(int index, std::shared_ptr<AudioStream> stream) override;
  void StopVoice(int index) override;
  void ApplyVolume(int index, float volume) override;
  bool IsVoicePlaying(int index) const override;
  void PauseVoice(int index, bool paused) override;

 private:
  // Plays a streamed clip as the mixer's music: one at a time, on the voice that holds it.
  void PlayMusicVoice(int index, const AudioClip& clip, bool loop);
  // Stops the music if the voice holds it.
  void StopMusicOf(int index);

  AudioClipCache _cache;
  AudioFormat _format;
  int _musicVoice = -1;  // the voice whose streamed clip is the mixer's music, or -1
  std::string _musicName;
  std::vector<float> _volumes;  // each voice's audible volume, for the music when it moves
  std::vector<std::uint8_t> _silence;
  Mix_Chunk* _silentChunk = nullptr;
};

}  // namespace Engine
