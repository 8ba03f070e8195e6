/*
 * Checks how flags are read and written against a live store. The parameterized cases put a raw
 * integer under one key and read it back as a flag, which covers the helper the other flags share.
 * The last test goes the other way: it sets flags and looks at the raw integers and at the disk.
 */
#include "app/shell/agreement/game_data.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/store/key_value_store.h"
#include "engine/testing/test_runtime.h"

namespace App::Agreements {
namespace {

// One stored state and the flag it must read as. When present is false nothing is written, and
// stored is ignored.
struct StoredFlagCase {
  const char* name;
  bool present;
  int stored;
  bool reads;
};

class GameDataFlags : public testing::TestWithParam<StoredFlagCase> {};

TEST_P(GameDataFlags, ReadAnyNonZeroValueAsTrue) {
  const StoredFlagCase& c = GetParam();
  Engine::Testing::TestRuntime test;
  if (c.present) Engine::Store::SetInt(GameData::PrivacyPolicyConfirmation, c.stored);
  EXPECT_EQ(GameData::IsConfirmedPrivacyPolicy(), c.reads);
}

INSTANTIATE_TEST_SUITE_P(GameData, GameDataFlags,
                         testing::Values(StoredFlagCase{"Absent", false, 0, false},
                                         StoredFlagCase{"Zero", true, 0, false}, StoredFlagCase{"One", true, 1, true},
                                         StoredFlagCase{"Five", true, 5, true},
                                         StoredFlagCase{"Negative", true, -1, true}),
                         [](const testing::TestParamInfo<StoredFlagCase>& info) {
                           // The name becomes part of the test's name, so it may hold only letters
                           // and digits.
                           return std::string(info.param.name);
                         });

TEST(GameData, WritesOneOrZeroUnderItsKeysWithoutFlushing) {
  Engine::Testing::TempDir data;
  Engine::Testing::TempDir assets;
  Engine::Runtime runtime(Engine::RuntimeOptions{assets.Path(), data.Path(), true});
  GameData::SetIsConfirmedTermsOfService(true);
  GameData::SetIsConfirmedPrivacyPolicy(true);
  GameData::SetIsSoundOn(false);
  GameData::SetIsVibrationOn(true);
  // The keys are spelled out here and not taken from the constants, so a renamed key, which would
  // lose players' stored choices, fails the test. The default of -1 tells an absent key from a
  // stored 0.
  EXPECT_EQ(Engine::Store::GetInt("Confirmation.TermsOfService", -1), 1);
  EXPECT_EQ(Engine::Store::GetInt("Confirmation.PrivacyPolicy", -1), 1);
  EXPECT_EQ(Engine::Store::GetInt("Settings.Sound", -1), 0);
  EXPECT_EQ(Engine::Store::GetInt("Settings.Vibration", -1), 1);
  EXPECT_TRUE(GameData::IsConfirmedTermsOfService());
  // The values above were read back from memory: no settings file exists until someone saves.
  EXPECT_FALSE(std::filesystem::exists(data.Path() / Engine::KeyValueStore::FileName));
}

}  // namespace
}  // namespace App::Agreements
