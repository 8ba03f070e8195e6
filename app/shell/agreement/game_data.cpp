/*
 * Maps each flag to an integer under its own key through one shared pair of helpers, so that all
 * flags read and write by the same rule.
 */
#include "app/shell/agreement/game_data.h"

#include "engine/store/key_value_store.h"

namespace App::Agreements {
namespace {

// The default of 0 makes an absent key read as false; a stored 5 or -1 reads as true.
bool ReadFlag(const char* key) { return Engine::Store::GetInt(key, 0) != 0; }
// Nothing is saved here, so a caller can set several flags and save once, as the agreement
// window's OK does.
void WriteFlag(const char* key, bool value) { Engine::Store::SetInt(key, value ? 1 : 0); }

}  // namespace

bool GameData::IsConfirmedTermsOfService() { return ReadFlag(TermsOfServiceConfirmation); }
void GameData::SetIsConfirmedTermsOfService(bool value) { WriteFlag(TermsOfServiceConfirmation, value); }
bool GameData::IsConfirmedPrivacyPolicy() { return ReadFlag(PrivacyPolicyConfirmation); }
void GameData::SetIsConfirmedPrivacyPolicy(bool value) { WriteFlag(PrivacyPolicyConfirmation, value); }
bool GameData::IsSoundOn() { return ReadFlag(SoundSetting); }
void GameData::SetIsSoundOn(bool value) { WriteFlag(SoundSetting, value); }
bool GameData::IsVibrationOn() { return ReadFlag(VibrationSetting); }
void GameData::SetIsVibrationOn(bool value) { WriteFlag(VibrationSetting, value); }

}  // namespace App::Agreements
