/*
 * Carries the volumes and the mute flag between memory and the key-value store, and answers the
 * level of a kind. Load and Save share the four keys below, so renaming one leaves the settings
 * already saved under it unread.
 */
#include "base/sounds/master_volume.h"

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace Pavobase::Sounds {
namespace {

constexpr const char* BgmKey = "MasterVolume.Bgm";
constexpr const char* SeKey = "MasterVolume.Se";
constexpr const char* VoiceKey = "MasterVolume.Voice";
constexpr const char* MuteKey = "MasterVolume.Mute";

}  // namespace

MasterVolume::MasterVolume(float bgm, float se, float voice, bool mute)
    : Mute(mute), _bgm(bgm), _se(se), _voice(voice) {}

MasterVolume MasterVolume::Load() {
  using Engine::Store;
  return MasterVolume(Store::GetFloat(BgmKey, 1.0f), Store::GetFloat(SeKey, 1.0f), Store::GetFloat(VoiceKey, 1.0f),
                      Store::GetInt(MuteKey, 0) != 0);
}

void MasterVolume::Save() const {
  using Engine::Store;
  // Uses the fields because the getters give 0 while muted: a level of 0.7 saved through Bgm()
  // would come back as 0 after unmuting.
  Store::SetFloat(BgmKey, _bgm);
  Store::SetFloat(SeKey, _se);
  Store::SetFloat(VoiceKey, _voice);
  Store::SetInt(MuteKey, Mute ? 1 : 0);
  if (!Store::SaveInBackground())
    Engine::Log::Warning("settings: the volumes hold until the game closes; they were not saved");
}

float MasterVolume::GetVolume(SoundKind kind) const {
  switch (kind) {
    case SoundKind::Bgm:
      return Bgm();
    case SoundKind::Se:
      return Se();
    case SoundKind::Voice:
      return Voice();
    case SoundKind::Ambient:
      return 0.0f;
  }
  return 0.0f;
}

}  // namespace Pavobase::Sounds
