// The back end for headless runs and tests: no sound, but honest state. A voice plays from the
// game time of the last Update before Play until that time plus the clip's length; a looping
// voice plays until stopped. A stream is read, and dropped, as fast as a device would play it
// by the times given. Everything follows from those times, so runs repeat exactly.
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

 private:
  struct Voice {
    bool started = false;
    bool endless = false;
    double endTime = 0.0;
    std::shared_ptr<AudioStream> stream;
    double streamStart = 0.0;
    std::int64_t streamRead = 0;  // frames
  };

  std::vector<Voice> _voices;
  double _now = 0.0;
};

}  // namespace Engine
