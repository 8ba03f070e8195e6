/*
 * Checks how the four stored entries turn into levels and back. Each test starts a runtime before
 * it touches the store. The two parameterized suites seed entries with Write, load them and
 * compare what the getters or GetVolume return. The single tests cover what Mute hides, what the
 * setters leave unsaved and what Save brings to a second runtime over the same folder.
 */
#include "base/sounds/master_volume.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/audio/audio_test_support.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Pavobase::Sounds {
namespace {

using Engine::Store;
using Engine::AudioTest::PrintTo;

// An empty optional means that the entry is absent from the store, which differs from a stored 0.
struct Stored {
  std::optional<float> bgm, se, voice;
  std::optional<int> mute;
};

// Bypasses MasterVolume and spells the keys out, so a key renamed only in the class makes the
// level cases fail. Unset members are skipped, which leaves Load to its defaults.
void Write(const Stored& s) {
  if (s.bgm) Store::SetFloat("MasterVolume.Bgm", *s.bgm);
  if (s.se) Store::SetFloat("MasterVolume.Se", *s.se);
  if (s.voice) Store::SetFloat("MasterVolume.Voice", *s.voice);
  if (s.mute) Store::SetInt("MasterVolume.Mute", *s.mute);
}

struct LoadCase {
  const char* name;
  Stored stored;
  float bgm, se, voice;  // the stored levels, as read with Mute cleared
  bool mute;
};

class MasterVolumeLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(MasterVolumeLoad, ReadsTheStoreWithItsDefaults) {
  const LoadCase& c = GetParam();
  Engine::Testing::TestRuntime env;
  Write(c.stored);
  MasterVolume volume = MasterVolume::Load();
  EXPECT_EQ(volume.Mute, c.mute);
  // The getters give 0 while Mute is set, so it is cleared to reach the loaded levels: MuteOne
  // expects 1, 1, 1 behind the flag.
  volume.Mute = false;
  EXPECT_FLOAT_EQ(volume.Bgm(), c.bgm);
  EXPECT_FLOAT_EQ(volume.Se(), c.se);
  EXPECT_FLOAT_EQ(volume.Voice(), c.voice);
}

// Braces fill Stored in the order bgm, se, voice, mute, with {} for an absent entry. Mute values
// 1, 2 and -1 read as muted because Load compares with 0. SilentLevelsStayZero keeps a stored 0
// apart from an absent entry, which would give 1.
INSTANTIATE_TEST_SUITE_P(Cases, MasterVolumeLoad,
                         ::testing::Values(LoadCase{"NothingStored", {}, 1, 1, 1, false},
                                           LoadCase{"LevelsStored", {0.3f, 0.6f, 0.9f, 0}, 0.3f, 0.6f, 0.9f, false},
                                           LoadCase{"OnlySeStored", {{}, 0.25f, {}, {}}, 1, 0.25f, 1, false},
                                           LoadCase{"MuteOne", {{}, {}, {}, 1}, 1, 1, 1, true},
                                           LoadCase{"MuteTwoReadsMuted", {{}, {}, {}, 2}, 1, 1, 1, true},
                                           LoadCase{"MuteNegativeReadsMuted", {{}, {}, {}, -1}, 1, 1, 1, true},
                                           LoadCase{"SilentLevelsStayZero", {0.0f, 0.0f, 0.0f, 0}, 0, 0, 0, false}),
                         Engine::Testing::CaseName{});

struct KindCase {
  const char* name;
  SoundKind kind;
  bool mute;
  float volume;
};

class MasterVolumeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MasterVolumeKinds, GetVolumeGivesTheKindsLevelOrZero) {
  const KindCase& c = GetParam();
  Engine::Testing::TestRuntime env;
  // Three different levels, so that a kind answered with another kind's level shows up.
  Write({0.3f, 0.6f, 0.9f, c.mute ? 1 : 0});
  EXPECT_FLOAT_EQ(MasterVolume::Load().GetVolume(c.kind), c.volume);
}

INSTANTIATE_TEST_SUITE_P(Cases, MasterVolumeKinds,
                         ::testing::Values(KindCase{"Bgm", SoundKind::Bgm, false, 0.3f},
                                           KindCase{"Se", SoundKind::Se, false, 0.6f},
                                           KindCase{"Voice", SoundKind::Voice, false, 0.9f},
                                           KindCase{"Ambient", SoundKind::Ambient, false, 0.0f},
                                           KindCase{"OutsideTheKinds", static_cast<SoundKind>(7), false, 0.0f},
                                           KindCase{"BgmMuted", SoundKind::Bgm, true, 0.0f},
                                           KindCase{"SeMuted", SoundKind::Se, true, 0.0f},
                                           KindCase{"VoiceMuted", SoundKind::Voice, true, 0.0f},
                                           KindCase{"AmbientMuted", SoundKind::Ambient, true, 0.0f}),
                         Engine::Testing::CaseName{});

TEST(MasterVolume, MuteHidesTheLevelsButSaveKeepsThem) {
  Engine::Testing::TestRuntime env;
  Write({0.3f, 0.6f, 0.9f, 0});
  MasterVolume volume = MasterVolume::Load();
  volume.Mute = true;
  EXPECT_EQ(volume.Bgm(), 0.0f);
  EXPECT_EQ(volume.Se(), 0.0f);
  EXPECT_EQ(volume.Voice(), 0.0f);
  volume.Save();
  EXPECT_FLOAT_EQ(Store::GetFloat("MasterVolume.Bgm"), 0.3f);
  EXPECT_FLOAT_EQ(Store::GetFloat("MasterVolume.Se"), 0.6f);
  EXPECT_FLOAT_EQ(Store::GetFloat("MasterVolume.Voice"), 0.9f);
  EXPECT_EQ(Store::GetInt("MasterVolume.Mute"), 1);
  // The flag affects only what the getters return, so clearing it brings the levels back without
  // another Load.
  volume.Mute = false;
  EXPECT_FLOAT_EQ(volume.Bgm(), 0.3f);
  EXPECT_FLOAT_EQ(volume.Se(), 0.6f);
  EXPECT_FLOAT_EQ(volume.Voice(), 0.9f);
}

TEST(MasterVolume, SettersStoreTheValueAsGivenAndDoNotSave) {
  Engine::Testing::TestRuntime env;
  MasterVolume volume = MasterVolume::Load();
  // Values outside 0..1 must come back unchanged, neither clamped nor rejected.
  volume.SetBgm(1.5f);
  volume.SetSe(-0.25f);
  volume.SetVoice(0.5f);
  EXPECT_FLOAT_EQ(volume.Bgm(), 1.5f);
  EXPECT_FLOAT_EQ(volume.Se(), -0.25f);
  EXPECT_FLOAT_EQ(volume.Voice(), 0.5f);
  EXPECT_FALSE(Store::HasKey("MasterVolume.Bgm"));
  // A fresh Load still gives the default 1 rather than the 0.5 set above.
  EXPECT_FLOAT_EQ(MasterVolume::Load().Voice(), 1.0f);
}

TEST(MasterVolume, SavedLevelsAndMuteComeBackInTheNextProcess) {
  Engine::Testing::TempDir data;
  {
    // The inner scope ends this runtime before the file is read and the second runtime opens the
    // same folder.
    Engine::Runtime first(Engine::RuntimeOptions{data.Path(), data.Path(), true});
    MasterVolume volume = MasterVolume::Load();
    volume.SetBgm(0.2f);
    volume.SetSe(0.7f);
    volume.SetVoice(0.4f);
    volume.Mute = true;
    volume.Save();
  }
  std::ifstream file(data.Path() / Engine::KeyValueStore::FileName);
  // The parentheses around the first argument keep this line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"MasterVolume.Mute\": 1"), std::string::npos) << text;

  Engine::Runtime second(Engine::RuntimeOptions{data.Path(), data.Path(), true});
  MasterVolume volume = MasterVolume::Load();
  EXPECT_TRUE(volume.Mute);
  volume.Mute = false;
  EXPECT_FLOAT_EQ(volume.Bgm(), 0.2f);
  EXPECT_FLOAT_EQ(volume.Se(), 0.7f);
  EXPECT_FLOAT_EQ(volume.Voice(), 0.4f);
}

}  // namespace
}  // namespace Pavobase::Sounds
