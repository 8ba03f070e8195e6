/*
 * Checks SoundFader on a real AudioClipChannel, frame by frame. The fixture starts a looping sound
 * and the fader's routine; each test then sets a fade, advances frames with Step, and compares the
 * volume, the playing state and IsFadingOut. One parameterised suite follows ordinary fades step
 * by step, another feeds in bad targets and times, and the single tests cover replacing,
 * cancelling and overlapping fades.
 */
#include "base/sounds/sound_fader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/sounds/audio_clip_channel.h"
#include "base/sounds/audio_clip_entity.h"
#include "engine/audio/audio_test_support.h"
#include "engine/core/log.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Pavobase::Sounds {
namespace {

using Engine::AudioTest::PrintTo;

// The frame length behind the expected volumes and step counts; it has to match the game time that
// one RunFrames step advances.
constexpr double Frame = 1.0 / 60.0;

// A looping channel at a given volume, and a fader stepping once per frame.
class SoundFaderTest : public ::testing::Test {
 protected:
  // The loop keeps the clip from ending by itself, so a channel found idle later was stopped by
  // the fader.
  void SetUp() override {
    _channel->Play(_music, -1);
    Engine::StartRoutine(_owner, _fader.ExecuteFader());
  }

  // Runs one frame: the fader takes one step.
  void Step() { env.runtime.RunFrames(1); }

  // Declared first, so the runtime exists before the members that create scene objects and load
  // clips, and is destroyed after them.
  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  Engine::SceneObject& _owner = Engine::World::Create("Fader");
  std::shared_ptr<AudioClipChannel> _channel = std::make_shared<AudioClipChannel>(0, _owner, false);
  AudioClipEntity _music{"coin_15"};
  SoundFader _fader;
};

// The step count is seconds * 60 / timeScale: 0.5 s takes 30 steps at normal speed and 60 at half
// speed, because the fader counts scaled time.
struct LinearCase {
  const char* name;
  float from;
  float to;
  float seconds;
  float timeScale;
  int frames;  // steps until the volume lands on the target
};

class SoundFaderLinear : public SoundFaderTest, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(SoundFaderLinear, ReachesTheTargetLinearlyOverTheDuration) {
  const LinearCase& c = GetParam();
  Engine::Time::SetTimeScale(c.timeScale);
  _channel->SetVolume(c.from);
  _fader.SetFade(_channel, c.to, c.seconds);
  const bool fadingOut = c.to < c.from;
  int k = 0;
  // At most frames + 1 steps run, so a fade that never lands leaves the loop and fails the volume
  // check below instead of hanging.
  while (_channel->Volume() != c.to && k <= c.frames) {
    ASSERT_EQ(_fader.IsFadingOut(*_channel), fadingOut) << "before step " << k + 1;
    ASSERT_TRUE(_channel->IsPlaying()) << "before step " << k + 1;
    Step();
    ++k;
    // For the fade from 0.2 to 0.8 over 1 s, step 15 gives a progress of 0.25 and an expected
    // volume of 0.35. The cap at 1 covers the possible extra step.
    const double progress = std::min(1.0, k * Frame * c.timeScale / c.seconds);
    ASSERT_NEAR(_channel->Volume(), c.from + (c.to - c.from) * progress, 1e-5) << "step " << k;
  }
  // Summing float steps may leave a few millionths for one more step.
  EXPECT_GE(k, c.frames);
  EXPECT_LE(k, c.frames + 1);
  EXPECT_EQ(_channel->Volume(), c.to) << "the last step lands exactly on the target";
  EXPECT_EQ(_channel->IsPlaying(), c.to != 0.0f) << "a fade to 0 stops the channel in the same step";
  EXPECT_FALSE(_fader.IsFadingOut(*_channel)) << "a completed fade is dropped";
  // Further frames would show an entry that was kept by mistake and still moves the volume.
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(_channel->Volume(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundFaderLinear,
                         ::testing::Values(LinearCase{"OutOverHalfASecond", 1.0f, 0.0f, 0.5f, 1.0f, 30},
                                           LinearCase{"InToANonZeroTarget", 0.2f, 0.8f, 1.0f, 1.0f, 60},
                                           LinearCase{"DownToAQuarter", 1.0f, 0.25f, 0.25f, 1.0f, 15},
                                           LinearCase{"OutOverAThirdOfASecond", 0.6f, 0.0f, 1.0f / 3, 1.0f, 20},
                                           LinearCase{"ScaledTimeAtHalfSpeed", 1.0f, 0.0f, 0.5f, 0.5f, 60}),
                         Engine::Testing::CaseName{});

TEST_F(SoundFaderTest, FadeToTheVolumeItHasCompletesAtTheNextStep) {
  _channel->SetVolume(0.5f);
  // The rate is (0.5 - 0.5) / 2 = 0, which is not negative, so the fade is listed without counting
  // as a fade-out.
  _fader.SetFade(_channel, 0.5f, 2.0f);
  EXPECT_FALSE(_fader.IsFadingOut(*_channel));
  Step();
  EXPECT_EQ(_channel->Volume(), 0.5f);
  _fader.SetFade(_channel, 0.0f, 0.1f);
  EXPECT_TRUE(_fader.IsFadingOut(*_channel)) << "the old entry was dropped, the new one listed";
}

TEST_F(SoundFaderTest, ZeroSecondsSetsTheVolumeAtOnceAndEndsTheFade) {
  _fader.SetFade(_channel, 0.0f, 1.0f);
  // Ten of the sixty steps bring the volume to about 0.83, so a fade is still running for the next
  // call to cancel.
  for (int k = 0; k < 10; ++k) Step();
  ASSERT_TRUE(_fader.IsFadingOut(*_channel));
  _fader.SetFade(_channel, 0.4f, 0.0f);
  EXPECT_EQ(_channel->Volume(), 0.4f);
  EXPECT_FALSE(_fader.IsFadingOut(*_channel));
  // At the old rate of 1 per second a surviving entry would take 0.4 down to 0 in 24 steps, well
  // within these 60.
  for (int k = 0; k < 60; ++k) Step();
  EXPECT_EQ(_channel->Volume(), 0.4f) << "the fade-out was dropped";

  _fader.SetFade(_channel, 0.0f, 0.0f);
  for (int k = 0; k < 10; ++k) Step();
  EXPECT_EQ(_channel->Volume(), 0.0f);
  EXPECT_TRUE(_channel->IsPlaying()) << "a zero-second fade to 0 does not stop the channel";
}

TEST_F(SoundFaderTest, SecondFadeReplacesTheFirstWithARateFromTheVolumeNow) {
  _fader.SetFade(_channel, 0.0f, 1.0f);
  for (int k = 0; k < 30; ++k) Step();
  ASSERT_NEAR(_channel->Volume(), 0.5f, 1e-5);
  _fader.SetFade(_channel, 1.0f, 0.25f);  // 0.5 up in 0.25 s: 2 per second
  EXPECT_FALSE(_fader.IsFadingOut(*_channel));
  // Stops one step short of the 15 that 0.25 s takes: the volume is then about 0.967, and the step
  // after the loop has to land on 1 exactly.
  for (int k = 1; k < 15; ++k) {
    Step();
    ASSERT_NEAR(_channel->Volume(), 0.5f + 2.0f * k * Frame, 1e-5) << "step " << k;
  }
  Step();
  EXPECT_EQ(_channel->Volume(), 1.0f);
  for (int k = 0; k < 60; ++k) Step();
  EXPECT_EQ(_channel->Volume(), 1.0f) << "no second entry pulls the volume down";
  EXPECT_TRUE(_channel->IsPlaying());
}

TEST_F(SoundFaderTest, IsFadingOutOnlyWhileAFadeOutRuns) {
  EXPECT_FALSE(_fader.IsFadingOut(*_channel)) << "never faded";
  _channel->SetVolume(0.0f);
  _fader.SetFade(_channel, 1.0f, 0.1f);
  Step();
  EXPECT_FALSE(_fader.IsFadingOut(*_channel)) << "during a fade-in";
  // The fade-in needs about 6 steps. These bring it to 1 for certain, so that the following target
  // of 0.5 lies below the volume and makes a fade-out.
  for (int k = 0; k < 10; ++k) Step();
  _fader.SetFade(_channel, 0.5f, 0.1f);
  Step();
  EXPECT_TRUE(_fader.IsFadingOut(*_channel)) << "during a fade-out";
  for (int k = 0; k < 10; ++k) Step();
  EXPECT_EQ(_channel->Volume(), 0.5f);
  EXPECT_FALSE(_fader.IsFadingOut(*_channel)) << "after the fade-out completed";
}

TEST_F(SoundFaderTest, FadesOfSeveralChannelsRunSideBySide) {
  auto other = std::make_shared<AudioClipChannel>(1, _owner, false);
  other->Play(_music, -1);
  _fader.SetFade(_channel, 0.0f, 0.1f);
  _fader.SetFade(other, 0.0f, 0.2f);
  // The fades take 6 and 12 steps. After 7 the first has ended and the second is near 0.42; after
  // 14 both are over, with room for a rounding step each time.
  for (int k = 0; k < 7; ++k) Step();
  EXPECT_FALSE(_channel->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
  EXPECT_TRUE(_fader.IsFadingOut(*other));
  for (int k = 0; k < 7; ++k) Step();
  EXPECT_FALSE(other->IsPlaying());
}

// The warning is a piece of the expected message, and the last two fields describe the channel
// once the fade has had time to end.
struct BadInputCase {
  const char* name;
  float target;
  float seconds;
  const char* warning;
  float volumeAfterTenSteps;
  bool playing;
};

class SoundFaderBadInput : public SoundFaderTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(SoundFaderBadInput, IsReportedAndStillEnds) {
  const BadInputCase& c = GetParam();
  // Half volume leaves each corrected target, 0, 1 or 0.25, a distance to move.
  _channel->SetVolume(0.5f);
  Engine::LogCapture log;
  _fader.SetFade(_channel, c.target, c.seconds);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, c.warning), 1);
  // Enough for the 0.1 s fades, which take about 6 steps.
  for (int k = 0; k < 10; ++k) Step();
  EXPECT_EQ(_channel->Volume(), c.volumeAfterTenSteps);
  EXPECT_EQ(_channel->IsPlaying(), c.playing);
  EXPECT_FALSE(_fader.IsFadingOut(*_channel)) << "the fade has ended";
}

// A target below 0 and NaN both become a timed fade to 0, which stops the channel. Negative
// seconds count as 0, so that case jumps to 0.25 and the sound goes on.
INSTANTIATE_TEST_SUITE_P(Cases, SoundFaderBadInput,
                         ::testing::Values(BadInputCase{"TargetBelowZeroStops", -0.5f, 0.1f,
                                                        "target volume -0.5 of channel 0 is outside 0..1", 0.0f, false},
                                           BadInputCase{"TargetAboveOne", 1.5f, 0.1f, "is outside 0..1; fading to 1",
                                                        1.0f, true},
                                           BadInputCase{"TargetNotANumber", std::nanf(""), 0.1f,
                                                        "is outside 0..1; fading to 0", 0.0f, false},
                                           BadInputCase{"NegativeSeconds", 0.25f, -1.0f,
                                                        "fade time -1 of channel 0 is not 0 or more", 0.25f, true}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace Pavobase::Sounds
