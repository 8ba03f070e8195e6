/*
 * Keeps the record of voices, so that a derived back end works with plain slot indices. A public
 * call turns its handle into an index through Find, updates the Slot, then calls the matching
 * device hook. Slots stay in _slots once made, even across Close and Open; released ones wait in
 * _freeSlots for CreateVoice. A slot's generation rises when its voice is released, which is how
 * Find tells an old handle from the present one.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/misuse.h"

namespace Engine {

bool AudioBackend::Open(std::string& error) {
  if (_open) return true;
  if (!OpenDevice(error)) return false;
  _open = true;
  // Slots survive Close, so a reopened device has to learn their count before a hook names one of
  // them. On a first open there are none to announce.
  if (!_slots.empty()) SetVoiceCount(static_cast<int>(_slots.size()));
  return true;
}

void AudioBackend::Close() {
  if (!_open) return;
  // The list is rebuilt from nothing, so a slot that was already free does not end up on it twice.
  _freeSlots.clear();
  for (int i = static_cast<int>(_slots.size()) - 1; i >= 0; --i) {
    if (_slots[i].inUse) {
      StopVoice(i);
      // Resets the slot to its defaults except for the generation: a handle 2.1 from before the
      // close finds generation 2 and is refused after reopening.
      _slots[i] = {_slots[i].generation + 1};
    }
    _freeSlots.push_back(i);  // lowest index last, so it is reused first
  }
  CloseDevice();
  _open = false;
}

VoiceId AudioBackend::CreateVoice() {
  if (!_open) {
    Misuse("AudioBackend::CreateVoice", fmt::format("cannot create a voice: the {} back end is not open", Name()));
    return {};
  }
  int index;
  if (_freeSlots.empty()) {
    index = static_cast<int>(_slots.size());
    _slots.emplace_back();
    // The back end must know of the new slot before ApplySlotVolume passes it that index.
    SetVoiceCount(index + 1);
  } else {
    index = _freeSlots.back();
    _freeSlots.pop_back();
  }
  // Taken only after emplace_back, which may move the slots and would leave an earlier reference
  // dangling.
  Slot& slot = _slots[index];
  slot.inUse = true;
  // Releasing a voice resets the slot's volume without telling the back end, which may still hold
  // the former voice's volume for this index.
  ApplySlotVolume(index);
  return {static_cast<std::uint32_t>(index), slot.generation};
}

void AudioBackend::ReleaseVoice(VoiceId voice) {
  const std::optional<int> index = Find(voice, "AudioBackend::ReleaseVoice", "release");
  if (!index) return;
  StopVoice(*index);
  Slot& slot = _slots[*index];
  slot = {slot.generation + 1};
  _freeSlots.push_back(*index);
}

bool AudioBackend::Prepare(const AudioClip& clip) { return _open && PrepareClip(clip); }

void AudioBackend::Play(VoiceId voice, const AudioClip& clip, bool loop) {
  if (const std::optional<int> index = Find(voice, "AudioBackend::Play", "play \"" + clip.Name() + "\"")) {
    // Ends the pause before the new clip starts, so that the clip is not held by it and the flag
    // agrees with the device.
    Unpause(*index);
    PlayVoice(*index, clip, loop);
  }
}

void AudioBackend::PlayStream(VoiceId voice, std::shared_ptr<AudioStream> stream) {
  const std::optional<int> index = Find(voice, "AudioBackend::PlayStream", "play a stream");
  if (!index) return;
  // Checked before anything changes: a refused stream leaves the voice playing, or paused, as it
  // was.
  if (!stream || stream->Format() != OutputFormat()) {
    Misuse("AudioBackend::PlayStream",
           fmt::format("cannot play a stream that is not in the {} back end's output format", Name()));
    return;
  }
  Unpause(*index);
  PlayStreamVoice(*index, std::move(stream));
}

void AudioBackend::Stop(VoiceId voice) {
  if (const std::optional<int> index = Find(voice, "AudioBackend::Stop", "stop")) {
    Unpause(*index);
    StopVoice(*index);
  }
}

void AudioBackend::SetPaused(VoiceId voice, bool paused) {
  const std::optional<int> index = Find(voice, "AudioBackend::SetPaused", paused ? "pause" : "resume");
  if (!index || _slots[*index].paused == paused) return;
  _slots[*index].paused = paused;
  PauseVoice(*index, paused);
}

bool AudioBackend::IsPaused(VoiceId voice) const {
  const std::optional<int> index = Find(voice, "AudioBackend::IsPaused", "ask whether it is paused");
  return index && _slots[*index].paused;
}

void AudioBackend::Unpause(int index) {
  if (!_slots[index].paused) return;
  _slots[index].paused = false;
  PauseVoice(index, false);
}

void AudioBackend::SetVolume(VoiceId voice, float volume) {
  if (const std::optional<int> index = Find(voice, "AudioBackend::SetVolume", "set the volume")) {
    _slots[*index].volume = std::clamp(volume, 0.0f, 1.0f);
    ApplySlotVolume(*index);
  }
}

float AudioBackend::Volume(VoiceId voice) const {
  const std::optional<int> index = Find(voice, "AudioBackend::Volume", "read the volume");
  return index ? _slots[*index].volume : 0.0f;
}

void AudioBackend::SetMute(VoiceId voice, bool mute) {
  if (const std::optional<int> index = Find(voice, "AudioBackend::SetMute", "set mute")) {
    _slots[*index].mute = mute;
    ApplySlotVolume(*index);
  }
}

bool AudioBackend::IsMuted(VoiceId voice) const {
  const std::optional<int> index = Find(voice, "AudioBackend::IsMuted", "read mute");
  return index && _slots[*index].mute;
}

bool AudioBackend::IsPlaying(VoiceId voice) const {
  const std::optional<int> index = Find(voice, "AudioBackend::IsPlaying", "ask whether it plays");
  return index && IsVoicePlaying(*index);
}

std::optional<int> AudioBackend::Find(VoiceId voice, std::string_view call, std::string_view action) const {
  if (!_open) {
    Misuse(call, fmt::format("cannot {}: the {} back end is not open", action, Name()));
    return std::nullopt;
  }
  // The index test comes first because the other two read the slot. A default VoiceId fails here,
  // since generations start at 1.
  if (voice.Index >= _slots.size() || !_slots[voice.Index].inUse ||
      _slots[voice.Index].generation != voice.Generation) {
    Misuse(call,
           fmt::format("cannot {}: voice {}.{} does not exist or was released", action, voice.Index, voice.Generation));
    return std::nullopt;
  }
  return static_cast<int>(voice.Index);
}

// Mute and volume meet only here: a voice at 0.5 sends 0 while muted and 0.5 again once unmuted,
// because the slot's own volume is left alone.
void AudioBackend::ApplySlotVolume(int index) {
  const Slot& slot = _slots[index];
  ApplyVolume(index, slot.mute ? 0.0f : slot.volume);
}

}  // namespace Engine
