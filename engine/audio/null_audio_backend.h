// The back end for headless runs and tests: no sound, but honest state. A voice plays from the
// game time of the last Update before Play until that time plus the clip's length; a looping
// voice plays until stopped. Everything follows from the times given, so runs repeat exactly.
#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"

namespace Engine {

class NullAudioBackend final : public AudioBackend {
 public:
  ~NullAudioBackend() override { Close(); }

  std::string_view Name() const override { return "null"; }
  void Update(double engineTime) override { _now = engineTime; }

 protected:
  bool OpenDevice(std::string& error) override;
  void CloseDevice() override {}
  void SetVoiceCount(int count) override;
  void PlayVoice(int index, const AudioClip& clip, bool loop) override;
  void StopVoice(int index) override;
  void ApplyVolume(int, float) override {}
  bool IsVoicePlaying(int index) const override;

 private:
  struct Voice {
    bool started = false;
    bool endless = false;
    double endTime = 0.0;
  };

  std::vector<Voice> _voices;
  double _now = 0.0;
};

}  // namespace Engine
