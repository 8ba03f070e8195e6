/*
 * Checks which back end the audio system uses and when it opens, what time it passes on, and how
 * clips are found and cached. Some tests use the current system of a headless test runtime; the
 * ones about a deferred device build AudioSystem directly on a clock of their own, because they
 * need a system that is not headless. Small back ends stand in where a test must make opening fail
 * or see the times passed. The last test runs whole frames and checks when a sound ends.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_test_support.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/asset_error.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

using AudioTest::PrintTo;

const std::string ClickWav =
    Testing::ReadFileText(std::string(SQUADRUN_ASSETS) + "/Sounds/DM-CGS-01.wav");  // 2205 frames
const std::string ToneOgg = Testing::ReadFileText(AudioTest::OggTonePath());        // 11025 frames

TEST(AudioSystem, HeadlessRuntimeHasOneSystemWithTheNullBackEnd) {
  Testing::TestRuntime env;
  AudioSystem& system = AudioSystem::Current();
  EXPECT_EQ(&AudioSystem::Current(), &system);
  EXPECT_EQ(system.Backend().Name(), "null");
  EXPECT_TRUE(system.Backend().IsOpen());
}

// The files are written before the load; a null errorPart means the clip must load with the given
// number of frames, otherwise the text must occur in the error.
struct ClipCase {
  const char* name;
  std::vector<std::pair<const char*, const std::string*>> files;
  const char* resourcePath;
  std::int64_t frames;    // when it loads
  const char* errorPart;  // when it does not
};

class AudioSystemClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(AudioSystemClips, LoadsWavOrOggOrNamesTheFile) {
  const ClipCase& c = GetParam();
  Testing::TestRuntime env;
  for (const auto& [file, bytes] : c.files) env.assets.Write(file, *bytes);
  if (c.errorPart) {
    try {
      AudioSystem::LoadClip(c.resourcePath);
      FAIL() << "expected an AssetError";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(Testing::InAssets(c.errorPart, env.assets.Path())), std::string::npos)
          << e.what();
    }
    return;
  }
  const std::shared_ptr<const AudioClip> clip = AudioSystem::LoadClip(c.resourcePath);
  ASSERT_NE(clip, nullptr);
  // The two sounds differ in length, so the frame count also tells which file was used: 2205 for
  // the WAV, 11025 for the Ogg.
  EXPECT_EQ(clip->Frames(), c.frames);
  EXPECT_EQ(AudioSystem::LoadClip(c.resourcePath), clip) << "a clip is loaded once and shared";
}

const std::string Garbage = "this is not audio";

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSystemClips,
    ::testing::Values(
        ClipCase{"Wav", {{"Sounds/click.wav", &ClickWav}}, "Sounds/click", 2205, nullptr},
        ClipCase{"OggWhenThereIsNoWav", {{"Sounds/tone.ogg", &ToneOgg}}, "Sounds/tone", 11025, nullptr},
        ClipCase{"WavBeforeOgg", {{"Sounds/x.wav", &ClickWav}, {"Sounds/x.ogg", &ToneOgg}}, "Sounds/x", 2205, nullptr},
        ClipCase{"Missing", {}, "Sounds/none", 0, "assets/Sounds/none.wav (or .ogg): audio clip not found"},
        ClipCase{"Damaged", {{"Sounds/bad.wav", &Garbage}}, "Sounds/bad", 0, "assets/Sounds/bad.wav: "},
        ClipCase{"DamagedOgg", {{"Sounds/bad.ogg", &Garbage}}, "Sounds/bad", 0, "not a WAV or Ogg Vorbis file"}),
    Engine::Testing::CaseName{});

// A back end whose voices do nothing; the tests' back ends override what they observe.
class SilentBackend : public AudioBackend {
 protected:
  bool OpenDevice(std::string&) override { return true; }
  void CloseDevice() override {}
  void SetVoiceCount(int) override {}
  void PlayVoice(int, const AudioClip&, bool) override {}
  void PlayStreamVoice(int, std::shared_ptr<AudioStream>) override {}
  void StopVoice(int) override {}
  void ApplyVolume(int, float) override {}
  bool IsVoicePlaying(int) const override { return false; }
  void PauseVoice(int, bool) override {}
};

// A back end whose device never opens.
class UnopenableBackend final : public SilentBackend {
 public:
  std::string_view Name() const override { return "broken"; }
  void Update(double) override {}

 protected:
  bool OpenDevice(std::string& error) override {
    // SetBackend puts this text in its log message, where the test below looks for it.
    error = "no device here";
    return false;
  }
};

TEST(AudioSystem, SetBackendOpensWhatItInstallsAndKeepsTheOldOneOnFailure) {
  Testing::TestRuntime env;
  AudioSystem& system = AudioSystem::Current();
  const AudioBackend* original = &system.Backend();
  const std::uint64_t epoch = system.BackendEpoch();
  {
    LogCapture log;
    EXPECT_FALSE(system.SetBackend(nullptr));
    EXPECT_FALSE(system.SetBackend(std::make_unique<UnopenableBackend>()));
    EXPECT_EQ(&system.Backend(), original);
    EXPECT_EQ(system.BackendEpoch(), epoch);
    // The null and the broken back end each log this; only the second message carries the reason
    // from Open.
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot install"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "no device here"), 1);
  }
  // Handed over unopened: opening it is SetBackend's part.
  auto closed = std::make_unique<NullAudioBackend>();
  const AudioBackend* replacement = closed.get();
  EXPECT_TRUE(system.SetBackend(std::move(closed)));
  EXPECT_EQ(&system.Backend(), replacement);
  EXPECT_TRUE(system.Backend().IsOpen());
  EXPECT_GT(system.BackendEpoch(), epoch);
}

// A device left for later (a browser's first frame does not wait for its audio context)
// opens at whichever comes first: the back end's first use, or the host's OpenDevice.
TEST(AudioSystem, DeviceLeftForLaterOpensAtItsFirstUse) {
  TimeState clock;
  AudioSystem system(clock, false, true);
  EXPECT_TRUE(system.DeviceLater());
  // Read before Backend(), which swaps the placeholder for the real device and raises the epoch.
  const std::uint64_t epoch = system.BackendEpoch();
  AudioBackend& backend = system.Backend();
  EXPECT_FALSE(system.DeviceLater());
  EXPECT_EQ(backend.Name(), "SDL2_mixer");  // CTest's "dummy" driver
  EXPECT_TRUE(backend.IsOpen());
  EXPECT_GT(system.BackendEpoch(), epoch);
  // The flag is already cleared, so this must not create a second back end.
  system.OpenDevice();
  EXPECT_EQ(&system.Backend(), &backend);
}

TEST(AudioSystem, OpenDeviceOpensOnlyADeviceLeftForLater) {
  TimeState clock;
  AudioSystem later(clock, false, true);
  later.OpenDevice();
  EXPECT_FALSE(later.DeviceLater());
  EXPECT_EQ(later.Backend().Name(), "SDL2_mixer");

  // Headless overrules the request for a later device, so the null back end is there from the
  // start and OpenDevice leaves it.
  AudioSystem headless(clock, true, true);
  EXPECT_FALSE(headless.DeviceLater());
  const AudioBackend* null = &headless.Backend();
  headless.OpenDevice();
  EXPECT_EQ(&headless.Backend(), null);
  EXPECT_EQ(null->Name(), "null");

  // A back end installed before the device opened is the one that stays.
  AudioSystem installed(clock, false, true);
  auto own = std::make_unique<NullAudioBackend>();
  const AudioBackend* ownBackend = own.get();
  ASSERT_TRUE(installed.SetBackend(std::move(own)));
  EXPECT_FALSE(installed.DeviceLater());
  installed.OpenDevice();
  EXPECT_EQ(&installed.Backend(), ownBackend);
}

// Records the times it is given.
class ClockBackend final : public SilentBackend {
 public:
  ~ClockBackend() override { Close(); }
  std::string_view Name() const override { return "clock"; }
  void Update(double engineTime) override { times.push_back(engineTime); }
  std::vector<double> times;
};

TEST(AudioSystem, BackEndGetsTheUnscaledTimeOncePerFrame) {
  Testing::TestRuntime env;
  env.runtime.RunFrames(2);
  // Installed after two frames: SetBackend passes on the time of frame 2 at once, and frames 3 and
  // 4 follow, which makes three entries.
  auto backend = std::make_unique<ClockBackend>();
  ClockBackend* clock = backend.get();
  ASSERT_TRUE(AudioSystem::Current().SetBackend(std::move(backend)));
  // Scaled time would advance by 1/120 s a frame from here; the recorded steps must stay 1/60 s.
  Time::SetTimeScale(0.5f);
  env.runtime.RunFrames(2);
  // The frame's time was already passed on in LateFrame, so these two calls must add nothing.
  AudioSystem::Current().Backend();
  AudioSystem::Current().Backend();
  double now = 0.0;
  std::vector<double> expected;
  // Summed step by step like a frame clock, because EXPECT_EQ compares doubles exactly and a
  // product such as 3 * (1.0 / 60.0) could differ in the last bit.
  for (int frame = 1; frame <= 4; ++frame) {
    now += 1.0 / 60.0;
    if (frame >= 2) expected.push_back(now);  // from its installation on
  }
  EXPECT_EQ(clock->times, expected);
}

// Plays its source on its first Update, as game code does.
class PlayInUpdate final : public Component {
 protected:
  void Update() override {
    // GetComponent finds the source on the same object; _played keeps later frames from starting
    // the clip over, which would move its end.
    if (!_played) GetComponent<AudioSource>()->Play();
    _played = true;
  }

 private:
  bool _played = false;
};

struct ClockCase {
  const char* name;
  float timeScale;
};

class AudioSystemClock : public ::testing::TestWithParam<ClockCase> {};

// hit_01 lasts 0.22 s: 13.2 frames of 1/60 s.
TEST_P(AudioSystemClock, SoundEndsAfterItsLengthInUnscaledTimeCountedFromItsFrame) {
  Testing::TestRuntime env(SQUADRUN_ASSETS);
  Time::SetTimeScale(GetParam().timeScale);
  env.runtime.RunFrames(3);
  SceneObject& object = World::Create("Speaker");
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetClip(AudioSystem::LoadClip("Sounds/hit_01"));
  object.AddComponent<PlayInUpdate>();
  // Backend() syncs the clock inside this Update, so the sound starts at this frame's time. Timed
  // from the frame before, it would end one frame too early.
  env.runtime.RunFrames(1);  // the Update that plays
  ASSERT_TRUE(source.IsPlaying());
  // 13 frames are about 0.2167 s, just short of 0.22 s; the 14th brings it to about 0.2333 s.
  env.runtime.RunFrames(13);
  EXPECT_TRUE(source.IsPlaying()) << "13 frames after its start the sound still plays";
  env.runtime.RunFrames(1);
  EXPECT_FALSE(source.IsPlaying()) << "14 frames after its start the sound has ended";
}

// At time scale 0 the scaled clock stands still, so a sound timed by it would never end; the same
// frame counts must hold in all cases.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSystemClock,
                         ::testing::Values(ClockCase{"NormalTime", 1.0f}, ClockCase{"Paused", 0.0f},
                                           ClockCase{"SlowMotion", 0.25f}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace Engine
