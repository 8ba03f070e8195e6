// The player's stored confirmations and switches, over the persistent store. Each is an
// integer: absent reads as false, any value but 0 as true; writes store 1 or 0 and leave the
// flush to the caller.
#pragma once

namespace App::Agreements {

class GameData {
 public:
  static constexpr const char* TermsOfServiceConfirmation = "Confirmation.TermsOfService";
  static constexpr const char* PrivacyPolicyConfirmation = "Confirmation.PrivacyPolicy";
  static constexpr const char* SoundSetting = "Settings.Sound";
  static constexpr const char* VibrationSetting = "Settings.Vibration";

  static bool IsConfirmedTermsOfService();
  static void SetIsConfirmedTermsOfService(bool value);
  static bool IsConfirmedPrivacyPolicy();
  static void SetIsConfirmedPrivacyPolicy(bool value);
  static bool IsSoundOn();
  static void SetIsSoundOn(bool value);
  static bool IsVibrationOn();
  static void SetIsVibrationOn(bool value);
};

}  // namespace App::Agreements
