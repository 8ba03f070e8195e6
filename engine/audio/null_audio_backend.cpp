/*
 * Keeps each voice's state by arithmetic on the time given to Update, without a clock or a device.
 * Playing replaces the voice with a fresh one, which also ends a pause and drops an old stream;
 * Update moves the time on and reads the streams, and IsVoicePlaying compares that time with the
 * voice's end.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>
#include <utility>

namespace Engine {

bool NullAudioBackend::OpenDevice(std::string&) { return true; }

void NullAudioBackend::SetVoiceCount(int count) { _voices.resize(count); }

void NullAudioBackend::PlayVoice(int index, const AudioClip& clip, bool loop) {
  // A looping clip without samples has nothing to repeat, so it ends at once.
  Voice voice;
  voice.started = true;
  voice.endless = loop && clip.Frames() > 0;
  voice.endTime = _now + clip.Length();
  _voices[index] = std::move(voice);
}

void NullAudioBackend::Update(double engineTime) {
  const double passed = engineTime - _now;
  _now = engineTime;
  for (Voice& voice : _voices) {
    if (voice.paused) {
      // Both times move as far as the clock does, so a voice with 0.3 s left still has 0.3 s left
      // when it resumes.
      voice.endTime += passed;
      voice.streamStart += passed;
      continue;
    }
    if (!voice.stream) continue;
    const AudioFormat format = voice.stream->Format();
    // Frames are counted from the stream's start, not added up per update, so rounding does not
    // build up: 0.25 s at 44100 Hz makes 11025.
    const auto due = static_cast<std::int64_t>(std::floor((_now - voice.streamStart) * format.Frequency));
    if (due > voice.streamRead) {
      voice.stream->Read(nullptr, static_cast<std::size_t>(due - voice.streamRead));
      voice.streamRead = due;
    }
  }
}

void NullAudioBackend::PlayStreamVoice(int index, std::shared_ptr<AudioStream> stream) {
  Voice voice;
  voice.started = true;
  voice.endless = true;
  voice.stream = std::move(stream);
  voice.streamStart = _now;
  _voices[index] = std::move(voice);
}

void NullAudioBackend::StopVoice(int index) { _voices[index] = {}; }

bool NullAudioBackend::IsVoicePlaying(int index) const {
  const Voice& voice = _voices[index];
  return voice.started && (voice.endless || _now < voice.endTime);
}

}  // namespace Engine
