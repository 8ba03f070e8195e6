#include "engine/audio/null_audio_backend.h"

namespace Engine {

bool NullAudioBackend::OpenDevice(std::string&) { return true; }

void NullAudioBackend::SetVoiceCount(int count) { _voices.resize(count); }

void NullAudioBackend::PlayVoice(int index, const AudioClip& clip, bool loop) {
  // A looping clip without samples has nothing to repeat, so it ends at once.
  _voices[index] = {true, loop && clip.Frames() > 0, _now + clip.Length()};
}

void NullAudioBackend::StopVoice(int index) { _voices[index] = {}; }

bool NullAudioBackend::IsVoicePlaying(int index) const {
  const Voice& voice = _voices[index];
  return voice.started && (voice.endless || _now < voice.endTime);
}

}  // namespace Engine
