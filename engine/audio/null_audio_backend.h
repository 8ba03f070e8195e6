// The back end for headless runs and tests: no sound, but honest state. A voice plays from the
// game time of the last Update before Play until that time plus the clip's length; a looping
// voice plays until stopped; a paused voice's end moves on with the time it is paused. A stream is read, and dropped,
// as fast as a device would play it by the times given. Everything follows from those times, so runs repeat exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace Engine {

class NullAudioBackend final : public AudioBackend {
 public:
  ~NullAudioBackend() override { Close(); }

  std::string_view Name() const override { return "null"; }
  void Update(double engineTime) override;

 protected:
  bool OpenDevice(std::string& error) override;
  void CloseDevice() override {}
  void SetVoiceCount(int count) override;
  void PlayVoice(int index, const AudioClip& clip, bool loop) override;
  void PlayStreamVoice(int index, std::shared_ptr<AudioStream> stream) override;
  void StopVoice(int index) override;
  void ApplyVolume(int, float) override {}
  bool IsVoicePlaying(int index) const override;
  void PauseVoice(int index, bool paused) override { _voices[index].paused = paused; }

 private:
  struct Voice {
    bool started = false;
    bool endless = false;
    bool paused = false;  // its time stands still
    double endTime = 0.0;
    std::shared_ptr<AudioStream> stream;
    double streamStart = 0.0;
    std::int64_t streamRead = 0;  // frames
  };

  std::vector<Voice> _voices;
  double _now = 0.0;
};

}  // namespace Engine
