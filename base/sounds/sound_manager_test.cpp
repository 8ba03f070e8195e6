/*
 * Checks how the sound manager assigns sounds to channels, times them, fades, mutes and pauses
 * them, and keeps itself alive across frames, scene loads and nested runtimes. Nothing is listened
 * to: a test runtime advances frame by frame, and the assertions read the manager, its channels,
 * the engine sources behind them, the store and the log. Channel 0 carries music, channel 1 voice,
 * and channels 2 to 7 effects, so the expected numbers follow from that layout and from the clip
 * lengths below. Most tests share a fixture that stores the volume levels before the manager's
 * first frame. Those about creation, preloading and nesting build their own runtime, because they
 * need control over what happens before that frame.
 */
#include "base/sounds/sound_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/sounds/audio_clip_channel.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_test_support.h"
#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Pavobase::Sounds {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Store;
using Engine::AudioTest::PrintTo;

// Clip lengths in 1/60 s frames: coin_15 25.2, hit_01 13.2, hit_02 10.2, hit_03 15.6,
// DM-CGS-01 3.0.
constexpr float BgmLevel = 0.3f;
constexpr float SeLevel = 0.6f;
// All three levels differ from 0, which is what a muted channel shows, and from 1, the level used
// when nothing is stored, so a wrong source for the volume shows up in the assertions.
constexpr float VoiceLevel = 0.9f;

// The manager over the game's sounds, with a distinct stored level per kind, after its first frame.
class SoundManagerTest : public ::testing::Test {
 protected:
  // The levels go into the store before the first frame because that is when the manager loads
  // them; a level stored after it would not be the one these tests hear.
  void SetUp() override {
    Store::SetFloat("MasterVolume.Bgm", BgmLevel);
    Store::SetFloat("MasterVolume.Se", SeLevel);
    Store::SetFloat("MasterVolume.Voice", VoiceLevel);
    manager = &SoundManager::Instance();
    Run(1);
  }

  // Sounds and fades advance only through here, so two plays with no Run between them fall in the
  // same frame and share a start time.
  void Run(int frames) { env.runtime.RunFrames(frames); }
  // The index is the channel layout itself: 0 music, 1 voice, 2 to 7 effects. An index out of
  // range throws from at() and fails the test.
  ISoundChannel& Channel(int index) { return *manager->GetChannels().at(index); }
  // The engine source behind a channel: the manager's object carries one per channel, in order.
  Engine::AudioSource& SourceOf(int index) { return *manager->Owner().GetComponents<Engine::AudioSource>().at(index); }

  // Holds values, not references to the channel, so a picture taken before a play can still be
  // compared with one taken after it.
  struct Snapshot {
    std::optional<std::string> entityId;
    float startTime;
    bool playing;
  };
  std::vector<Snapshot> TakeSnapshot() {
    std::vector<Snapshot> all;
    for (const auto& c : manager->GetChannels()) all.push_back({c->EntityId(), c->StartTime(), c->IsPlaying()});
    return all;
  }
  // Plays and returns the one channel whose sound changed; -1 for none, -2 for several.
  int PlayAndFindChannel(SoundKind kind, const std::string& id, int loopCount = 0) {
    // Start time is part of the comparison because a restart of the same id changes nothing else.
    // A restart within the frame the sound began in therefore looks like no change, so tests that
    // must tell the two apart run some frames first.
    const std::vector<Snapshot> before = TakeSnapshot();
    manager->Play(kind, id, loopCount);
    const std::vector<Snapshot> after = TakeSnapshot();
    int changed = -1;
    for (int i = 0; i < static_cast<int>(before.size()); ++i) {
      const bool same = before[i].entityId == after[i].entityId && before[i].startTime == after[i].startTime &&
                        before[i].playing == after[i].playing;
      // The first difference stores its index; a second one finds a value other than -1 and turns
      // it into -2, which further differences keep.
      if (!same) changed = changed == -1 ? i : -2;
    }
    return changed;
  }

  // A member initialiser, so the runtime exists before SetUp asks for the manager. Each test gets
  // a new fixture object and with it a new runtime.
  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  // Not owned: it points at the instance that belongs to the runtime above, and is null until
  // SetUp has run.
  SoundManager* manager = nullptr;
};

// One play in a sequence: run framesBefore frames, play id as an effect, and expect it on channel.
// With framesBefore at 0 the play shares its frame with the one before.
struct Step {
  int framesBefore;
  const char* id;
  int channel;
};

// The steps build on each other: each expected channel depends on what the earlier steps left
// playing and for how long.
struct SeChoiceCase {
  const char* name;
  std::vector<Step> steps;
};

class SoundManagerSeChoice : public SoundManagerTest, public ::testing::WithParamInterface<SeChoiceCase> {};

// Effects are played with the default loop count of 0, so a channel becomes idle again by itself
// once its clip length has passed. The play number in the failure text tells apart steps that use
// the same id.
TEST_P(SoundManagerSeChoice, PicksIdleThenSameIdThenOldest) {
  int n = 0;
  for (const Step& step : GetParam().steps) {
    Run(step.framesBefore);
    EXPECT_EQ(PlayAndFindChannel(SoundKind::Se, step.id), step.channel) << "play " << n << " (" << step.id << ")";
    ++n;
  }
}

// Worked through: in the second case hit_02 (10.2 frames) has ended after 12 frames, so hit_01
// takes channel 2, while coin_15 still holds 3 and 4 and the next play gets 5. In the third, six
// plays fill channels 2 to 7 and hit_01 restarts 3, not 5. In the fourth, channels 2 to 7 start at
// frames 0 to 5, channel 2 restarts at frame 6, and at frame 7 the oldest is channel 3, from frame
// 1. In the last, all six start together and the lowest index decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundManagerSeChoice,
    ::testing::Values(
        SeChoiceCase{"SameEffectTwiceUsesTwoChannels", {{0, "coin_15", 2}, {0, "coin_15", 3}}},
        SeChoiceCase{"LowestIdleChannelFirst",
                     {{0, "hit_02", 2}, {0, "coin_15", 3}, {0, "coin_15", 4}, {12, "hit_01", 2}, {0, "hit_01", 5}}},
        SeChoiceCase{"AllBusySameIdRestartsTheFirstChannelHoldingIt",
                     {{0, "coin_15", 2},
                      {0, "hit_01", 3},
                      {0, "hit_03", 4},
                      {0, "hit_01", 5},
                      {0, "coin_15", 6},
                      {0, "hit_03", 7},
                      {3, "hit_01", 3}}},
        SeChoiceCase{"AllBusyNewIdReplacesTheOldest",
                     {{0, "coin_15", 2},
                      {1, "hit_01", 3},
                      {1, "hit_02", 4},
                      {1, "hit_03", 5},
                      {1, "coin_15", 6},
                      {1, "hit_01", 7},
                      {1, "coin_15", 2},  // restarts channel 2, which is now the newest
                      {1, "DM-CGS-01", 3}}},
        SeChoiceCase{"EqualStartTimesReplaceTheLowestIndex",
                     {{0, "coin_15", 2},
                      {0, "hit_01", 3},
                      {0, "hit_03", 4},
                      {0, "coin_15", 5},
                      {0, "hit_01", 6},
                      {0, "hit_03", 7},
                      {0, "DM-CGS-01", 2}}}),
    Engine::Testing::CaseName{});

// An effect or a voice of more than AudioClip::MaxDecodedSeconds would be decoded whole at
// its first play; music of that length streams.
TEST_F(SoundManagerTest, AnEffectTooLongToDecodeIsRefusedNamingTheFileAndMusicPlaysIt) {
  Engine::Testing::TempDir dir;
  // One second over the limit: 181 s at 8000 samples a second is 1,448,000 samples, and as mono
  // 8-bit sound also that many bytes.
  const std::uint32_t frames = 8000 * (Engine::AudioClip::MaxDecodedSeconds + 1);
  // The underscores hold the place of the RIFF size, which is filled in once the whole length is
  // known.
  std::string wav = "RIFF____WAVEfmt ";
  // WAV numbers are little-endian, so the lowest byte goes first: 8000 is 0x1F40 and is written in
  // four bytes as 40 1F 00 00.
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>(value >> (8 * i));
  };
  // The format chunk in its fixed order: chunk size 16, PCM, one channel, 8000 samples a second,
  // 8000 bytes a second, one byte per sample frame, 8 bits per sample.
  put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(8000, 4), put(1, 2), put(8, 2);
  wav += "data";
  put(frames, 4);
  // Unsigned 8-bit samples are centred on 128, so this is silence.
  wav.append(frames, static_cast<char>(128));
  // The RIFF size leaves out the first 8 bytes of the file. Here it is 1,448,044 - 8 = 1,448,036,
  // or 0x161864, stored as 64 18 16 00; the top byte can be a constant 0 as long as the file stays
  // under 16 MiB.
  wav.replace(4, 4,
              std::string{static_cast<char>((wav.size() - 8) & 0xFF), static_cast<char>((wav.size() - 8) >> 8 & 0xFF),
                          static_cast<char>((wav.size() - 8) >> 16 & 0xFF), 0});
  dir.Write("long.wav", wav);
  // The generated file takes a name under Sounds, which lets the plays below find it by the id
  // "long" as they find the game's own sounds.
  env.runtime.Assets().MapFile("Sounds/long.wav", dir.Path() / "long.wav");
  LogCapture log;
  // -1 means that no channel changed: the refusal comes before any effect or voice channel is
  // touched.
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Se, "long"), -1);
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Voice, "long"), -1);
  const std::string file = (dir.Path() / "long.wav").string();
  EXPECT_EQ(
      log.Count(LogLevel::Warning, file + ": 181 s is too long for a Se sound, which is decoded whole (at most 180 s"),
      1);
  EXPECT_EQ(log.Count(LogLevel::Warning, file + ": 181 s is too long for a Voice sound"), 1);
  // The same file is accepted as music even after two refusals, so the refusal belongs to the kind
  // of sound and is not remembered against the file.
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Bgm, "long"), 0);
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "long"));
}

// Fewer than three channels hold no effect channel: misuse, which a release build answers
// with no channel.
TEST(SoundManagerSelectSe, NeedsTheEffectChannels) {
  Engine::Testing::TestRuntime env;
  Engine::SceneObject& owner = Engine::World::Create("Channels");
  std::vector<std::shared_ptr<ISoundChannel>> channels;
  // The channel is added at the end of the loop body, so the list holds exactly size channels,
  // with ids 0 to size - 1, when the selection is tried.
  for (int size = 0; size < 3; ++size) {
    const std::string message = "misuse of SoundManager::SelectSeChannel: " + std::to_string(size) +
                                " channels hold none of the effect channels, which start at channel 2";
    // The death test runs its statement in a child process, so the list and the loop go on
    // unharmed here. In a build where misuse does not abort, the same message must reach the log
    // and the answer must be null.
    if constexpr (Engine::MisuseAborts) {
      EXPECT_DEATH(SoundManager::SelectSeChannel(channels, "coin_15"), message);
    } else {
      Engine::LogCapture log;
      EXPECT_EQ(SoundManager::SelectSeChannel(channels, "coin_15"), nullptr) << size << " channels";
      EXPECT_TRUE(log.Contains(message));
    }
    channels.push_back(std::make_shared<AudioClipChannel>(size, owner, false));
  }
  // The third channel is the first effect channel. It has played nothing, so it is idle and is the
  // one chosen.
  EXPECT_EQ(SoundManager::SelectSeChannel(channels, "coin_15")->Id(), 2);
}

// loops is the expected outcome of loopCount: whether the sound is still playing long after its
// clip length.
struct LoopCase {
  const char* name;
  int loopCount;
  bool loops;
};

class SoundManagerLoops : public SoundManagerTest, public ::testing::WithParamInterface<LoopCase> {};

// hit_01 lasts 13.2 frames, so after 14 a sound played once has ended and a looping one is in its
// second pass. A count of 3 must already be silent there, which shows that positive counts do not
// repeat. The 600 further frames catch a loop that ends after some passes.
TEST_P(SoundManagerLoops, NegativeCountsLoopOthersPlayOnce) {
  const LoopCase& c = GetParam();
  manager->Play(SoundKind::Se, "hit_01", c.loopCount);
  Run(14);
  EXPECT_EQ(manager->IsPlaying(SoundKind::Se, "hit_01"), c.loops);
  Run(600);
  EXPECT_EQ(manager->IsPlaying(SoundKind::Se, "hit_01"), c.loops);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundManagerLoops,
                         ::testing::Values(LoopCase{"Zero", 0, false}, LoopCase{"Three", 3, false},
                                           LoopCase{"LoopInfinite", SoundManager::LoopInfinite, true},
                                           LoopCase{"AnyNegative", -5, true}),
                         Engine::Testing::CaseName{});

// lastFrameHeard is the clip length in frames rounded down: coin_15 lasts 25.2 frames, so it still
// plays after 25 and has ended after 26.
struct LengthCase {
  const char* name;
  const char* id;
  SoundKind kind;
  int lastFrameHeard;
};

class SoundManagerLengths : public SoundManagerTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SoundManagerLengths, SoundEndsAfterItsClipLength) {
  const LengthCase& c = GetParam();
  manager->Play(c.kind, c.id, 0);
  Run(c.lastFrameHeard);
  EXPECT_TRUE(manager->IsPlaying(c.kind, c.id));
  Run(1);
  EXPECT_FALSE(manager->IsPlaying(c.kind, c.id));
  // An empty id asks whether anything of that kind is playing, so no other channel of the kind may
  // have been started either.
  EXPECT_FALSE(manager->IsPlaying(c.kind, ""));
  // For effects this is the lowest idle channel, which is 2 because nothing else has been played
  // in this test.
  const int channel = c.kind == SoundKind::Bgm ? 0 : c.kind == SoundKind::Voice ? 1 : 2;
  EXPECT_EQ(Channel(channel).EntityId(), c.id) << "the channel still names the sound it played";
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundManagerLengths,
                         ::testing::Values(LengthCase{"Coin", "coin_15", SoundKind::Se, 25},
                                           LengthCase{"Hit1", "hit_01", SoundKind::Se, 13},
                                           LengthCase{"Hit2", "hit_02", SoundKind::Se, 10},
                                           LengthCase{"Hit3AsMusic", "hit_03", SoundKind::Bgm, 15},
                                           LengthCase{"Hit2AsVoice", "hit_02", SoundKind::Voice, 10}),
                         Engine::Testing::CaseName{});

// One sound is played as playKind, then the question is asked with askKind and askId; playing is
// the expected answer.
struct IsPlayingCase {
  const char* name;
  SoundKind playKind;
  SoundKind askKind;
  const char* askId;
  bool playing;
};

class SoundManagerIsPlaying : public SoundManagerTest, public ::testing::WithParamInterface<IsPlayingCase> {};

// The sound loops, so a false answer can only come from the kind or id asked for and not from the
// sound having ended.
TEST_P(SoundManagerIsPlaying, AsksOnlyTheKindsChannels) {
  const IsPlayingCase& c = GetParam();
  manager->Play(c.playKind, "coin_15", SoundManager::LoopInfinite);
  EXPECT_EQ(manager->IsPlaying(c.askKind, c.askId), c.playing);
}

// The same id on another kind's channel must not count, and an empty id matches whatever that kind
// has playing. Ambient has no channels, so both ways of asking about it give false.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundManagerIsPlaying,
    ::testing::Values(IsPlayingCase{"SeById", SoundKind::Se, SoundKind::Se, "coin_15", true},
                      IsPlayingCase{"SeAny", SoundKind::Se, SoundKind::Se, "", true},
                      IsPlayingCase{"SeOtherId", SoundKind::Se, SoundKind::Se, "hit_01", false},
                      IsPlayingCase{"IdsAreCaseSensitive", SoundKind::Se, SoundKind::Se, "Coin_15", false},
                      IsPlayingCase{"SeAskedAsBgm", SoundKind::Se, SoundKind::Bgm, "", false},
                      IsPlayingCase{"BgmById", SoundKind::Bgm, SoundKind::Bgm, "coin_15", true},
                      IsPlayingCase{"BgmAskedAsSe", SoundKind::Bgm, SoundKind::Se, "coin_15", false},
                      IsPlayingCase{"BgmAskedAsVoice", SoundKind::Bgm, SoundKind::Voice, "", false},
                      IsPlayingCase{"VoiceAny", SoundKind::Voice, SoundKind::Voice, "", true},
                      IsPlayingCase{"VoiceAskedAsSe", SoundKind::Voice, SoundKind::Se, "", false},
                      IsPlayingCase{"AmbientById", SoundKind::Se, SoundKind::Ambient, "coin_15", false},
                      IsPlayingCase{"AmbientAny", SoundKind::Bgm, SoundKind::Ambient, "", false}),
    Engine::Testing::CaseName{});

// The second play starts 5 frames after the first and goes to channel 3 because channel 2 is still
// busy. This gives a stretch in which only the later of the two holds the effect.
TEST_F(SoundManagerTest, EffectHeldByTwoChannelsPlaysWhileEitherDoes) {
  ASSERT_EQ(PlayAndFindChannel(SoundKind::Se, "hit_02"), 2);
  Run(5);
  ASSERT_EQ(PlayAndFindChannel(SoundKind::Se, "hit_02"), 3);
  Run(6);  // channel 2 ended (10.2 frames), channel 3 plays until frame 15
  ASSERT_FALSE(Channel(2).IsPlaying());
  ASSERT_TRUE(Channel(3).IsPlaying());
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Se, "hit_02"));
  // Channel 3 is now 11 frames into a clip of 10.2, so neither channel plays the effect any more.
  Run(5);
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Se, "hit_02"));
}

// volume is what both the channel and its engine source should report right after the play, before
// another frame runs.
struct VolumeCase {
  const char* name;
  SoundKind kind;
  bool muted;
  int channel;
  float volume;
};

class SoundManagerVolumes : public SoundManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

// Muting works by setting the volume to 0, not by the engine source's own mute flag, which stays
// off here. That flag is used for stopped channels instead.
TEST_P(SoundManagerVolumes, SoundStartsAtItsKindsMasterVolume) {
  const VolumeCase& c = GetParam();
  manager->Mute(c.muted);
  ASSERT_EQ(PlayAndFindChannel(c.kind, "coin_15"), c.channel);
  EXPECT_FLOAT_EQ(Channel(c.channel).Volume(), c.volume);
  EXPECT_FLOAT_EQ(SourceOf(c.channel).Volume(), c.volume) << "the engine source plays at the channel volume";
  EXPECT_FALSE(SourceOf(c.channel).Mute());
  EXPECT_TRUE(Channel(c.channel).IsPlaying()) << "a muted sound still plays, at volume 0";
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundManagerVolumes,
                         ::testing::Values(VolumeCase{"Bgm", SoundKind::Bgm, false, 0, BgmLevel},
                                           VolumeCase{"Voice", SoundKind::Voice, false, 1, VoiceLevel},
                                           VolumeCase{"Se", SoundKind::Se, false, 2, SeLevel},
                                           VolumeCase{"BgmMuted", SoundKind::Bgm, true, 0, 0.0f},
                                           VolumeCase{"VoiceMuted", SoundKind::Voice, true, 1, 0.0f},
                                           VolumeCase{"SeMuted", SoundKind::Se, true, 2, 0.0f}),
                         Engine::Testing::CaseName{});

// A runtime run inside another has a manager of its own, on its own audio; the outer one's is
// found again once the inner runtime is gone.
TEST(SoundManagerInstance, IsTheRunningRuntimes) {
  Engine::Testing::TestRuntime outer;
  SoundManager& outerManager = SoundManager::Instance();
  {
    Engine::Testing::TestRuntime inner;
    SoundManager& innerManager = SoundManager::Instance();
    EXPECT_NE(&innerManager, &outerManager);
    // The name is looked up in the inner runtime's own graph, which proves that the inner
    // manager's object was created there and not in the outer one.
    EXPECT_EQ(&innerManager.Owner(), inner.runtime.Graph().FindByName("SoundManager"));
    EXPECT_EQ(&SoundManager::Instance(), &innerManager);
  }
  // The inner runtime is destroyed at the closing brace, and innerManager must not be used after
  // it. The outer manager has to be the same object as before, not a new one.
  EXPECT_EQ(&SoundManager::Instance(), &outerManager);
}

// A scene preloads its sounds when it loads: the first Play reads no file, so it plays even
// once the file is gone.
TEST(SoundManagerPreload, ThePreloadedSoundPlaysWithoutItsFile) {
  Engine::Testing::TestRuntime env;
  std::ifstream click(std::string(SQUADRUN_ASSETS) + "/Sounds/DM-CGS-01.wav", std::ios::binary);
  env.assets.Write("Sounds/click.wav", std::string(std::istreambuf_iterator<char>(click), {}));
  // The same bytes under a second name: the two sounds differ only in that one is preloaded, so a
  // different outcome comes from the preload alone.
  env.assets.Write("Sounds/late.wav", Engine::Testing::ReadFileText(env.assets.Path() / "Sounds/click.wav"));
  SoundManager& manager = SoundManager::Instance();
  env.runtime.RunFrames(1);
  manager.Preload({"click"});
  // Both files go after the preload and before the first play. Removed any earlier, "click" would
  // have nothing to load from either.
  std::filesystem::remove(env.assets.Path() / "Sounds/click.wav");
  std::filesystem::remove(env.assets.Path() / "Sounds/late.wav");
  LogCapture log;
  manager.Play(SoundKind::Se, "click", 0);
  EXPECT_TRUE(manager.IsPlaying(SoundKind::Se, "click"));
  manager.Play(SoundKind::Se, "late", 0);
  EXPECT_FALSE(manager.IsPlaying(SoundKind::Se, "late")) << "a sound not preloaded is read at its first Play";
  EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "\"late\" has no clip, and so no source";
}

TEST_F(SoundManagerTest, SameMusicGoesOnWithoutARestart) {
  ASSERT_EQ(PlayAndFindChannel(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite), 0);
  // The frames between the plays matter: in the same frame a restart would have the same start
  // time and could not be told from music that simply went on.
  Run(10);
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite), -1);
}

// The music has 15.2 frames left when it is paused. The 60 paused frames do not count, so it still
// plays after 14 more and has ended after 16. hit_02 has 0.2 frames left at the pause and ends
// during it.
TEST_F(SoundManagerTest, PausedMusicHoldsItsPlaceAndTheEffectsGoOn) {
  manager->Play(SoundKind::Bgm, "coin_15", 0);  // 25.2 frames long
  manager->Play(SoundKind::Se, "hit_02", 0);
  Run(10);
  manager->Pause(SoundKind::Bgm, true);
  Run(60);
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "coin_15")) << "held where it was";
  EXPECT_TRUE(SourceOf(0).IsPaused());
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Se, "hit_02")) << "effects are not paused";
  manager->Pause(SoundKind::Bgm, false);
  Run(14);
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "coin_15"));
  Run(2);
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Bgm, "coin_15")) << "it ended after the rest of its length";
}

// The fade of 0.5 s takes 30 frames and rises by 0.01 a frame, so after 15 the level is about
// 0.15; the tolerance allows for two frames either way. After 35 it must rest at 0.3 exactly and
// not climb past it.
TEST_F(SoundManagerTest, MusicFadingInRisesFromSilenceToItsMasterVolumeAndStaysSilentWhenMuted) {
  manager->PlayFadingIn(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite, 0.5f);
  EXPECT_FLOAT_EQ(Channel(0).Volume(), 0.0f);
  Run(15);
  EXPECT_NEAR(Channel(0).Volume(), BgmLevel * 0.5f, 0.02f);
  Run(20);
  EXPECT_FLOAT_EQ(Channel(0).Volume(), BgmLevel);
  // The stop empties the channel at once, so the muted fade-in starts the music anew. Its 40
  // frames are longer than the fade, which shows that a finished fade does not lift a muted sound.
  manager->Stop(SoundKind::Bgm, 0.0f);
  manager->Mute(true);
  manager->PlayFadingIn(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite, 0.5f);
  Run(40);
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "coin_15"));
  EXPECT_FLOAT_EQ(Channel(0).Volume(), 0.0f);
  manager->Mute(false);
}

TEST_F(SoundManagerTest, OtherMusicReplacesTheCurrentOnChannelZero) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  Run(10);
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Bgm, "hit_01", SoundManager::LoopInfinite), 0);
  EXPECT_EQ(Channel(0).EntityId(), "hit_01");
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Bgm, "coin_15"));
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "hit_01"));
}

// After 10 of the fade's 60 frames the same music is asked for again. Music that is fading out
// does not count as music that goes on, so it starts anew at full level. The 120 frames that
// follow outlast the 50 left of the old fade, which would otherwise pull the volume down and stop
// the channel.
TEST_F(SoundManagerTest, MusicRestartedWhileFadingOutIsHeardAtTheMasterVolume) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  manager->Stop(SoundKind::Bgm, 1.0f);
  Run(10);
  ASSERT_LT(Channel(0).Volume(), BgmLevel);
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite), 0) << "started again";
  EXPECT_FLOAT_EQ(Channel(0).Volume(), BgmLevel);
  Run(120);
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "coin_15")) << "the old fade-out did not stop the new music";
  EXPECT_FLOAT_EQ(Channel(0).Volume(), BgmLevel);
}

// 0.5 s is 30 frames, and the level after frame k is 0.3 * (1 - k / 30): 0.15 at frame 15, for
// example. The music counts as playing through frame 29.
TEST_F(SoundManagerTest, BgmStopFadesLinearlyOverTheGivenTimeThenStops) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  manager->Stop(SoundKind::Bgm, 0.5f);
  for (int k = 1; k < 30; ++k) {
    Run(1);
    ASSERT_NEAR(Channel(0).Volume(), BgmLevel * (1.0f - k / 30.0f), 1e-5) << "frame " << k;
    ASSERT_TRUE(manager->IsPlaying(SoundKind::Bgm, "coin_15")) << "frame " << k;
  }
  // Frame 30 brings the volume to exactly 0 and stops the channel in the same frame.
  Run(1);
  EXPECT_EQ(Channel(0).Volume(), 0.0f);
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Bgm, ""));
}

// fadeOutSec is the time asked for in Stop; the expected fade is the same short one for every
// case.
struct ShortStopCase {
  const char* name;
  SoundKind kind;
  float fadeOutSec;
  int channel;
};

class SoundManagerShortStop : public SoundManagerTest, public ::testing::WithParamInterface<ShortStopCase> {};

// A tenth of a second is 6 frames, so the sound is still heard after 5 and gone after 7. Asking
// for 5 s must not lengthen the fade, and asking for 0 must not cut the sound off.
TEST_P(SoundManagerShortStop, EffectsAndVoiceFadeOverATenthOfASecondWhateverAsked) {
  const ShortStopCase& c = GetParam();
  manager->Play(c.kind, "coin_15", SoundManager::LoopInfinite);
  manager->Stop(c.kind, c.fadeOutSec);
  Run(5);
  EXPECT_TRUE(Channel(c.channel).IsPlaying());
  EXPECT_GT(Channel(c.channel).Volume(), 0.0f);
  Run(2);
  EXPECT_FALSE(Channel(c.channel).IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundManagerShortStop,
                         ::testing::Values(ShortStopCase{"SeAskedForFiveSeconds", SoundKind::Se, 5.0f, 2},
                                           ShortStopCase{"SeAskedForNone", SoundKind::Se, 0.0f, 2},
                                           ShortStopCase{"VoiceAskedForFiveSeconds", SoundKind::Voice, 5.0f, 1},
                                           ShortStopCase{"VoiceAskedForNone", SoundKind::Voice, 0.0f, 1}),
                         Engine::Testing::CaseName{});

// Three effects occupy channels 2 to 4, while 5 to 7 have played nothing. The stop must leave all
// six at volume 0, the idle ones included; 7 frames cover the 6-frame fade.
TEST_F(SoundManagerTest, SeStopFadesEveryEffectChannel) {
  for (int i = 0; i < 3; ++i) manager->Play(SoundKind::Se, "coin_15", SoundManager::LoopInfinite);
  manager->Stop(SoundKind::Se, 0.0f);
  Run(7);
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Se, ""));
  for (int i = 2; i < 8; ++i) EXPECT_EQ(Channel(i).Volume(), 0.0f) << "channel " << i;
}

TEST_F(SoundManagerTest, EffectPlayedJustAfterStopIsNotFadedAway) {
  manager->Play(SoundKind::Se, "coin_15", SoundManager::LoopInfinite);
  manager->Stop(SoundKind::Se, 0.0f);
  Run(2);
  // Two frames into the 6-frame fade channel 2 is still busy, so the new effect gets channel 3. It
  // must not be caught by a fade that was started for all effect channels.
  ASSERT_EQ(PlayAndFindChannel(SoundKind::Se, "hit_01"), 3);
  // At 10 frames the old fade is over, while hit_01, 13.2 frames long, is still playing.
  Run(10);
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Se, "hit_01"));
  EXPECT_FLOAT_EQ(Channel(3).Volume(), SeLevel);
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Se, "coin_15")) << "the stopped effect stays stopped";
}

// Music with a fade time of 0 stops inside the call itself, which is why the checks follow with no
// frame between. Effects and voice, by contrast, get their short fade even then.
TEST_F(SoundManagerTest, BgmStopWithoutFadeTimeStopsAtOnceAndCanRestart) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  Run(3);
  manager->Stop(SoundKind::Bgm, 0.0f);
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Bgm, "coin_15"));
  EXPECT_TRUE(SourceOf(0).Mute()) << "a stopped channel mutes its source";
  EXPECT_EQ(SourceOf(0).Clip(), nullptr) << "and clears its clip";
  Run(3);
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite), 0);
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "coin_15"));
  EXPECT_FLOAT_EQ(Channel(0).Volume(), BgmLevel);
  EXPECT_FALSE(SourceOf(0).Mute()) << "and unmutes it when it plays again";
}

// Value 7 is cast because no kind has it. Where misuse aborts, only the death test's child process
// ends, so the sounds checked below are untouched in either build.
TEST_F(SoundManagerTest, StopOfAmbientDoesNothingAndAnUnknownKindIsMisuse) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  manager->Play(SoundKind::Se, "coin_15", SoundManager::LoopInfinite);
  manager->Stop(SoundKind::Ambient, 0.0f);
  constexpr const char* Message = "misuse of SoundManager::Stop: parameter \"kind\" is out of range: 7";
  if constexpr (Engine::MisuseAborts) {
    EXPECT_DEATH(manager->Stop(static_cast<SoundKind>(7), 1.0f), Message);
  } else {
    Engine::LogCapture log;
    manager->Stop(static_cast<SoundKind>(7), 1.0f);
    EXPECT_TRUE(log.Contains(Message));
  }
  // 60 frames is the whole of the 1 s fade asked for, so a fade started on a wrong channel would
  // have silenced it by now.
  Run(60);
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "coin_15"));
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Se, "coin_15"));
}

// Music and voice are both playing, so a pause applied to the wrong kind would show on one of
// their sources.
TEST_F(SoundManagerTest, PauseOfAnUnknownKindIsMisuseAndHoldsNothing) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  manager->Play(SoundKind::Voice, "coin_15", SoundManager::LoopInfinite);
  Run(2);
  constexpr const char* Message = "misuse of SoundManager::Pause: parameter \"kind\" is out of range: 5";
  if constexpr (Engine::MisuseAborts) {
    EXPECT_DEATH(manager->Pause(static_cast<SoundKind>(5), true), Message);
  } else {
    Engine::LogCapture log;
    manager->Pause(static_cast<SoundKind>(5), true);
    EXPECT_TRUE(log.Contains(Message));
  }
  EXPECT_FALSE(SourceOf(0).IsPaused());
  EXPECT_FALSE(SourceOf(1).IsPaused());
}

TEST_F(SoundManagerTest, PlayOfAmbientIsIgnoredWithAReason) {
  LogCapture log;
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Ambient, "coin_15"), -1);
  EXPECT_EQ(PlayAndFindChannel(static_cast<SoundKind>(9), "coin_15"), -1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Ambient sounds have no channel; \"coin_15\" is not played"), 1);
  // The 9 is the number of the unknown kind, printed where a known kind shows its name; it is not
  // a count of sounds.
  EXPECT_EQ(log.Count(LogLevel::Warning, "9 sounds have no channel"), 1);
}

TEST_F(SoundManagerTest, SoundWithoutAClipIsLoadedOnceAndEachPlayIsReported) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  Run(3);
  LogCapture log;
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Bgm, "nope"), -1);
  EXPECT_EQ(PlayAndFindChannel(SoundKind::Se, "nope"), -1);
  // Each of the two plays reports that it has no source, but the missing file is reported once:
  // the failed load is remembered and the second play does not look again.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Unsupported Source Type"), 2);
  EXPECT_EQ(
      log.Count(LogLevel::Warning, Engine::Testing::InAssets("assets/Sounds/nope.wav (or .ogg): audio clip not found",
                                                             env.runtime.Assets().Root())),
      1);
  // A play that fails must leave the channel as it was, so the music is neither stopped nor
  // renamed.
  EXPECT_EQ(Channel(0).EntityId(), "coin_15");
  EXPECT_TRUE(manager->IsPlaying(SoundKind::Bgm, "coin_15")) << "the music goes on";
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Se, "nope"));
}

TEST_F(SoundManagerTest, EffectRightAfterMutingIsSilentAndMuteIsSaved) {
  manager->Mute(true);
  EXPECT_EQ(Store::GetInt("MasterVolume.Mute"), 1);
  EXPECT_TRUE(manager->MasterVolume->Mute);
  ASSERT_EQ(PlayAndFindChannel(SoundKind::Se, "DM-CGS-01"), 2);
  EXPECT_EQ(Channel(2).Volume(), 0.0f);
  manager->Mute(false);
  // The fallback of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(Store::GetInt("MasterVolume.Mute", -1), 0);
  // No frame has run since the first click, so channel 2 is still busy with it, though silent, and
  // the second click goes to channel 3.
  ASSERT_EQ(PlayAndFindChannel(SoundKind::Se, "DM-CGS-01"), 3);
  EXPECT_FLOAT_EQ(Channel(3).Volume(), SeLevel);
  EXPECT_FLOAT_EQ(Store::GetFloat("MasterVolume.Se"), SeLevel) << "the levels are saved as they were";
}

// The checks come right after Mute, without a frame, so the new level has to reach the channels
// and their sources inside the call. The sounds keep running at volume 0, which lets unmuting
// bring each back at its own kind's level.
TEST_F(SoundManagerTest, MutingIsHeardAtOnceOnPlayingSounds) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  manager->Play(SoundKind::Voice, "coin_15", SoundManager::LoopInfinite);
  manager->Play(SoundKind::Se, "coin_15", SoundManager::LoopInfinite);
  manager->Mute(true);
  for (int i : {0, 1, 2}) {
    EXPECT_EQ(Channel(i).Volume(), 0.0f) << "channel " << i;
    EXPECT_EQ(SourceOf(i).Volume(), 0.0f) << "channel " << i;
    EXPECT_TRUE(Channel(i).IsPlaying()) << "channel " << i;
  }
  Run(10);
  manager->Mute(false);
  EXPECT_FLOAT_EQ(Channel(0).Volume(), BgmLevel);
  EXPECT_FLOAT_EQ(Channel(1).Volume(), VoiceLevel);
  EXPECT_FLOAT_EQ(Channel(2).Volume(), SeLevel);
}

// The 2 s fade would take 120 frames. Muted after 10, it drops to 0 at once and counts as
// complete, so the next frame stops the music rather than letting it run on unheard.
TEST_F(SoundManagerTest, MutingDuringAFadeOutEndsItAtOnce) {
  manager->Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  manager->Stop(SoundKind::Bgm, 2.0f);
  Run(10);
  manager->Mute(true);
  EXPECT_EQ(Channel(0).Volume(), 0.0f);
  Run(1);
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Bgm, "coin_15")) << "the fade completed and stopped the music";
  manager->Mute(false);
  Run(10);
  EXPECT_FALSE(manager->IsPlaying(SoundKind::Bgm, "coin_15")) << "unmuting does not bring it back";
}

// Written without the fixture, whose SetUp already runs the first frame: here the empty state
// before it is what matters.
TEST(SoundManagerLife, MasterVolumeIsLoadedAtTheFirstFrame) {
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  Store::SetFloat("MasterVolume.Bgm", 0.5f);
  // A value other than 0 or 1, to show that a stored number that is not 0 reads as muted.
  Store::SetInt("MasterVolume.Mute", 3);
  SoundManager& manager = SoundManager::Instance();
  EXPECT_FALSE(manager.MasterVolume.has_value());
  env.runtime.RunFrames(1);
  ASSERT_TRUE(manager.MasterVolume.has_value());
  EXPECT_TRUE(manager.MasterVolume->Mute);
  manager.MasterVolume->Mute = false;
  EXPECT_FLOAT_EQ(manager.MasterVolume->Bgm(), 0.5f);
  // No effect level was stored in this test, so the default of 1 applies.
  EXPECT_FLOAT_EQ(manager.MasterVolume->Se(), 1.0f);
}

// Play is called before any frame has run, so it has to load the levels itself instead of waiting
// for the first frame.
TEST(SoundManagerLife, PlayInTheCreatingFrameLoadsTheVolumeOnDemand) {
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  Store::SetFloat("MasterVolume.Se", 0.25f);
  SoundManager& manager = SoundManager::Instance();
  manager.Play(SoundKind::Se, "coin_15", SoundManager::LoopInfinite);
  EXPECT_TRUE(manager.IsPlaying(SoundKind::Se, "coin_15"));
  EXPECT_FLOAT_EQ(manager.GetChannels()[2]->Volume(), 0.25f);
  manager.Stop(SoundKind::Se, 0.0f);
  // This change exists only in memory. If the first frame loaded the levels again, it would be
  // lost and the last check would not find 0.5.
  manager.MasterVolume->SetVoice(0.5f);  // not saved
  env.runtime.RunFrames(7);
  EXPECT_FALSE(manager.IsPlaying(SoundKind::Se, "")) << "the fade routine started at the first frame";
  EXPECT_FLOAT_EQ(manager.MasterVolume->Se(), 0.25f);
  EXPECT_FLOAT_EQ(manager.MasterVolume->Voice(), 0.5f) << "the first frame kept the volume loaded on demand";
}

// The runtime starts with its own empty assets, so the test supplies the scene and a copy of the
// sound itself.
TEST(SoundManagerLife, InstanceLivesOnItsOwnObjectAcrossSceneLoads) {
  Engine::Testing::TestRuntime env;
  env.assets.Write("Scenes/Empty.json", R"({"objects": []})");
  std::ifstream coin(std::string(SQUADRUN_ASSETS) + "/Sounds/coin_15.wav", std::ios::binary);
  env.assets.Write("Sounds/coin_15.wav", std::string(std::istreambuf_iterator<char>(coin), {}));
  SoundManager& manager = SoundManager::Instance();
  EXPECT_EQ(&SoundManager::Instance(), &manager);
  EXPECT_EQ(manager.Owner().Name(), "SoundManager");
  EXPECT_TRUE(manager.Owner().Persistent());
  env.runtime.RunFrames(1);
  // The music loops, so it cannot have ended by itself when it is checked after the scene load.
  manager.Play(SoundKind::Bgm, "coin_15", SoundManager::LoopInfinite);
  env.runtime.LoadSceneNow("Empty");
  env.runtime.RunFrames(1);
  EXPECT_EQ(&SoundManager::Instance(), &manager);
  EXPECT_EQ(Engine::World::FindAll<SoundManager>().size(), 1u);
  EXPECT_TRUE(manager.IsPlaying(SoundKind::Bgm, "coin_15")) << "the music goes on through the scene load";
}

// The first pointer is not used once its object has been destroyed. Addresses are not compared
// either, since a new object may be given the old one's place; the count of one and the object's
// name are checked instead.
TEST(SoundManagerLife, DestroyedInstanceIsCreatedAgain) {
  Engine::Testing::TestRuntime env;
  SoundManager* first = &SoundManager::Instance();
  Engine::World::Destroy(first->Owner());
  env.runtime.RunFrames(1);
  SoundManager& second = SoundManager::Instance();
  EXPECT_EQ(Engine::World::FindAll<SoundManager>().size(), 1u);
  EXPECT_EQ(second.Owner().Name(), "SoundManager");
  // The levels are loaded at a manager's first frame, so their presence shows that the new
  // instance is run by the runtime and not merely created.
  env.runtime.RunFrames(1);
  EXPECT_TRUE(second.MasterVolume.has_value()) << "the new manager had its first frame";
}

}  // namespace
}  // namespace Pavobase::Sounds
