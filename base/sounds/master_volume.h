// The volume of each sound kind and the global mute flag, kept in the persistent store under
// "MasterVolume.Bgm", "MasterVolume.Se", "MasterVolume.Voice" (floats) and
// "MasterVolume.Mute" (integer, non-zero = muted). Instances come only from Load.
#pragma once

#include "base/sounds/sound_kind.h"

namespace Pavobase::Sounds {

class MasterVolume {
 public:
  // Reads the four entries; absent ones give 1, 1, 1 and not muted.
  static MasterVolume Load();
  // Writes the stored levels (not the 0 read while muted) and the flag, then flushes the store.
  void Save() const;

  // The level, or 0 while muted. Setting stores the value as given: no clamping, no save.
  float Bgm() const { return Mute ? 0.0f : _bgm; }
  void SetBgm(float volume) { _bgm = volume; }
  float Se() const { return Mute ? 0.0f : _se; }
  void SetSe(float volume) { _se = volume; }
  float Voice() const { return Mute ? 0.0f : _voice; }
  void SetVoice(float volume) { _voice = volume; }

  // The kind's level, 0 while muted; Ambient and values outside the kinds give 0.
  float GetVolume(SoundKind kind) const;

  // Every kind reads as 0 while set; the stored levels stay.
  bool Mute = false;

 private:
  MasterVolume(float bgm, float se, float voice, bool mute);

  float _bgm;
  float _se;
  float _voice;
};

}  // namespace Pavobase::Sounds
