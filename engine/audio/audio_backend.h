// Audio: sound clips and the back ends that play them on voices. A voice plays one clip at a
// time, once or looping, at its own volume and mute; the sound manager's channels and the
// audio source components are built on voices. Two back ends share this interface: the
// SDL2_mixer one for a real device, and the null one for headless runs and tests, which keeps
// playing/ended state from the clips' lengths and the game time given to Update. A voice may
// also play a stream (a video's sound) until it is stopped; the null back end reads it at the
// pace of the time given to Update, so a stream's position is honest there too.
// Depends on: SDL2 and SDL2_mixer (clip decoding, mixer back end), the engine log.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"

namespace Engine {

// Names one voice of a back end. A default VoiceId names none, and the handle of a released
// voice stays dead even when its slot is given to a new voice.
struct VoiceId {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;
  friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

// Misuse (a dead handle, a closed back end, a stream in another format) is reported as misuse
// of the call (engine/core/misuse.h); a release build then ignores the call, and a query
// answers 0 or false.
// A back end's destructor calls Close, while its own hooks still exist.
class AudioBackend {
 public:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  // The back end's name in log lines ("SDL2_mixer", "null").
  virtual std::string_view Name() const = 0;

  // Opens the output. On failure returns false and says why in `error`; opening an open
  // back end does nothing.
  bool Open(std::string& error);
  // Stops and releases every voice, then closes the output.
  void Close();
  bool IsOpen() const { return _open; }

  // A new idle voice at volume 1, not muted; a default VoiceId when the back end is closed.
  VoiceId CreateVoice();
  // Stops the voice and frees its slot; its handle no longer works.
  void ReleaseVoice(VoiceId voice);

  // Readies the clip's samples (a device decodes and converts them) so that its first Play
  // costs that frame nothing; false when they cannot be had, or the back end is closed.
  bool Prepare(const AudioClip& clip);
  // Starts the clip from its beginning, replacing what the voice played. A looping clip
  // plays until stopped; otherwise the voice ends after the clip's length.
  void Play(VoiceId voice, const AudioClip& clip, bool loop);
  // Plays the stream, in OutputFormat, from what it holds now until stopped; a gap in the
  // stream is heard as silence.
  void PlayStream(VoiceId voice, std::shared_ptr<AudioStream> stream);
  void Stop(VoiceId voice);
  // Clamped to 0..1; kept across plays and while muted.
  void SetVolume(VoiceId voice, float volume);
  float Volume(VoiceId voice) const;
  // A muted voice goes on playing, silently.
  void SetMute(VoiceId voice, bool mute);
  bool IsMuted(VoiceId voice) const;
  // True from Play until the clip has ended or the voice was stopped (muted or not).
  bool IsPlaying(VoiceId voice) const;
  // A paused voice holds its place (and counts as playing) until resumed, and goes on from
  // there; a Play or Stop ends the pause.
  void SetPaused(VoiceId voice, bool paused);
  bool IsPaused(VoiceId voice) const;

  // Called once per frame with the engine's game time in seconds.
  virtual void Update(double engineTime) = 0;

  // The sample rate and channel count streams are played in; meaningful while open.
  virtual AudioFormat OutputFormat() const { return {}; }

 protected:
  // The hooks below get valid slot indices only, and only while open.
  virtual bool OpenDevice(std::string& error) = 0;
  virtual void CloseDevice() = 0;
  // The slot count grew (or the device was opened with slots left from before).
  virtual void SetVoiceCount(int count) = 0;
  virtual void PlayVoice(int index, const AudioClip& clip, bool loop) = 0;
  // Nothing to ready unless the back end plays samples.
  virtual bool PrepareClip(const AudioClip& /*clip*/) { return true; }
  virtual void PlayStreamVoice(int index, std::shared_ptr<AudioStream> stream) = 0;
  virtual void StopVoice(int index) = 0;
  // The audible volume: 0 while muted, else the voice's volume.
  virtual void ApplyVolume(int index, float volume) = 0;
  virtual bool IsVoicePlaying(int index) const = 0;
  virtual void PauseVoice(int index, bool paused) = 0;

 private:
  struct Slot {
    std::uint32_t generation = 1;
    bool inUse = false;
    float volume = 1.0f;
    bool mute = false;
    bool paused = false;
  };

  // The slot index of a live handle, or none after reporting misuse of `call`, which was
  // asked to do `action`.
  std::optional<int> Find(VoiceId voice, std::string_view call, std::string_view action) const;
  void ApplySlotVolume(int index);
  void Unpause(int index);

  std::vector<Slot> _slots;
  std::vector<int> _freeSlots;
  bool _open = false;
};

}  // namespace Engine
