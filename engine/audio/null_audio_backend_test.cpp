/*
 * Checks the null back end by giving it times and asking for the state of its voices, so no test
 * waits or needs a device. A test sets the time with Update, plays, moves the time on and asks
 * again; the order matters because a sound starts at the time of the last Update. Where a call is
 * misused, MisuseAborts decides at compile time whether the process must die or the call must be
 * logged and ignored.
 */
#include "engine/audio/null_audio_backend.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_test_support.h"
#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/testing/case_name.h"

namespace Engine {
namespace {

using AudioTest::PrintTo;

// No file is needed, because this back end uses only a clip's length and frame count: 0.25 s makes
// 11025 frames.
AudioClip ClipOf(double seconds) {
  return AudioClip("clip", "clip.wav", static_cast<std::int64_t>(seconds * 44100), 44100);
}

class NullAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(_audio.Open(error)) << error;
  }

  NullAudioBackend _audio;
};

// A clip, the time it starts and the time the voice is asked about, both in seconds of engine
// time.
struct TimingCase {
  const char* name;
  double length;
  bool loop;
  double startTime;
  double askTime;
  bool playing;
};

class NullAudioTiming : public NullAudio, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(NullAudioTiming, PlaysForTheClipsLengthFromTheStartTime) {
  const TimingCase& c = GetParam();
  const VoiceId voice = _audio.CreateVoice();
  _audio.Update(c.startTime);
  _audio.Play(voice, ClipOf(c.length), c.loop);
  _audio.Update(c.askTime);
  EXPECT_EQ(_audio.IsPlaying(voice), c.playing);
}

// The end itself no longer counts as playing: 1.0 + 0.25 is 1.25, and at 1.25 the voice has ended.
// A 0.05 s clip still plays after one frame of 1/60 s (0.017) but not after four (0.067). An empty
// clip ends at its start even when looped, as it has nothing to repeat.
INSTANTIATE_TEST_SUITE_P(Cases, NullAudioTiming,
                         ::testing::Values(TimingCase{"AtItsStart", 0.25, false, 1.0, 1.0, true},
                                           TimingCase{"BeforeItsEnd", 0.25, false, 1.0, 1.2, true},
                                           TimingCase{"AtItsEnd", 0.25, false, 1.0, 1.25, false},
                                           TimingCase{"LongAfter", 0.25, false, 1.0, 60.0, false},
                                           TimingCase{"StartedAtZero", 0.05, false, 0.0, 1.0 / 60.0, true},
                                           TimingCase{"EndedAfterFourFrames", 0.05, false, 0.0, 4.0 / 60.0, false},
                                           TimingCase{"LoopPastItsEnd", 0.25, true, 1.0, 100.0, true},
                                           TimingCase{"EmptyClip", 0.0, false, 1.0, 1.0, false},
                                           TimingCase{"EmptyClipLooped", 0.0, true, 1.0, 1.0, false}),
                         Engine::Testing::CaseName{});

TEST_F(NullAudio, APausedVoiceHoldsItsPlaceAndGoesOnFromThere) {
  const VoiceId voice = _audio.CreateVoice();
  _audio.Update(1.0);
  _audio.Play(voice, ClipOf(0.5), false);
  _audio.Update(1.2);
  _audio.SetPaused(voice, true);
  // The clip would have ended at 1.5. The 28.8 s spent paused move that to 30.3, which lies
  // between the two times asked about below.
  _audio.Update(30.0);
  EXPECT_TRUE(_audio.IsPlaying(voice)) << "a paused voice still counts as playing";
  EXPECT_TRUE(_audio.IsPaused(voice));
  _audio.SetPaused(voice, false);
  _audio.Update(30.25);
  EXPECT_TRUE(_audio.IsPlaying(voice)) << "0.3 s of the clip were left";
  _audio.Update(30.31);
  EXPECT_FALSE(_audio.IsPlaying(voice));
}

TEST_F(NullAudio, PlayingOrStoppingEndsAPause) {
  const VoiceId voice = _audio.CreateVoice();
  _audio.Play(voice, ClipOf(0.5), false);
  _audio.SetPaused(voice, true);
  _audio.Play(voice, ClipOf(0.5), false);
  EXPECT_FALSE(_audio.IsPaused(voice));
  // The new sound ends at 0.5. Had the pause lasted, its end would have moved to 1.5 and it would
  // still be playing.
  _audio.Update(1.0);
  EXPECT_FALSE(_audio.IsPlaying(voice)) << "the new sound plays from the start and ends";
  // A loop has no end of its own, so only Stop can be what ends it.
  _audio.Play(voice, ClipOf(0.5), true);
  _audio.SetPaused(voice, true);
  _audio.Stop(voice);
  EXPECT_FALSE(_audio.IsPaused(voice));
  EXPECT_FALSE(_audio.IsPlaying(voice));
}

TEST_F(NullAudio, AStreamIsReadAtThePaceOfTheTimeGivenUntilStopped) {
  const auto stream = std::make_shared<AudioStream>(_audio.OutputFormat(), 44100);
  // One second of stereo, more than the test reads, so the stream does not run out before Stop.
  const std::vector<std::int16_t> second(44100 * 2, 1000);
  stream->Write(second.data(), 44100);
  const VoiceId voice = _audio.CreateVoice();
  // Starting at 2.0 shows that frames are counted from the start of play and not from time zero:
  // 0.25 s later, 11025 are due.
  _audio.Update(2.0);
  _audio.PlayStream(voice, stream);
  EXPECT_TRUE(_audio.IsPlaying(voice));
  _audio.Update(2.25);
  EXPECT_EQ(stream->PlayedFrames(), 11025);
  _audio.Update(2.5);
  EXPECT_EQ(stream->PlayedFrames(), 22050);
  _audio.Stop(voice);
  EXPECT_FALSE(_audio.IsPlaying(voice));
  _audio.Update(3.0);
  EXPECT_EQ(stream->PlayedFrames(), 22050) << "a stopped voice reads no more";
}

TEST_F(NullAudio, AStreamInAnotherFormatIsRefused) {
  const VoiceId voice = _audio.CreateVoice();
  const auto stream = std::make_shared<AudioStream>(AudioFormat{22050, 1}, 16);
  if constexpr (MisuseAborts) {
    // EXPECT_DEATH runs the call in a child process, so the voices in this one stay as they were.
    EXPECT_DEATH(_audio.PlayStream(voice, stream), "misuse of AudioBackend::PlayStream: .*output format");
    return;
  }
  LogCapture log;
  _audio.PlayStream(voice, stream);
  EXPECT_FALSE(_audio.IsPlaying(voice));
  EXPECT_EQ(log.Count(LogLevel::Error, "output format"), 1);
}

TEST_F(NullAudio, IdleVoiceIsNotPlaying) { EXPECT_FALSE(_audio.IsPlaying(_audio.CreateVoice())); }

TEST_F(NullAudio, StopEndsALoopAndReplayRestartsFromNow) {
  const VoiceId voice = _audio.CreateVoice();
  _audio.Update(1.0);
  _audio.Play(voice, ClipOf(0.25), true);
  _audio.Update(2.0);
  _audio.Stop(voice);
  EXPECT_FALSE(_audio.IsPlaying(voice));

  // The replay starts at 2.0 and so ends at 2.25, whatever the stopped loop had done before.
  _audio.Play(voice, ClipOf(0.25), false);
  _audio.Update(2.2);
  EXPECT_TRUE(_audio.IsPlaying(voice));
  _audio.Update(2.25);
  EXPECT_FALSE(_audio.IsPlaying(voice));
}

TEST_F(NullAudio, ReplayWhilePlayingRestartsTheClip) {
  const VoiceId voice = _audio.CreateVoice();
  _audio.Update(1.0);
  _audio.Play(voice, ClipOf(0.25), false);
  _audio.Update(1.2);
  _audio.Play(voice, ClipOf(0.25), false);
  // The first play would have ended at 1.25; the second, started at 1.2, lasts until 1.45.
  _audio.Update(1.4);
  EXPECT_TRUE(_audio.IsPlaying(voice));
}

TEST_F(NullAudio, VoicesKeepTheirOwnState) {
  const VoiceId shortVoice = _audio.CreateVoice();
  const VoiceId longVoice = _audio.CreateVoice();
  _audio.Play(shortVoice, ClipOf(0.1), false);
  _audio.Play(longVoice, ClipOf(0.5), false);
  _audio.SetVolume(longVoice, 0.25f);
  _audio.Update(0.3);
  EXPECT_FALSE(_audio.IsPlaying(shortVoice));
  EXPECT_TRUE(_audio.IsPlaying(longVoice));
  // A voice starts at full volume, and setting the other one's leaves it there.
  EXPECT_FLOAT_EQ(_audio.Volume(shortVoice), 1.0f);
  EXPECT_FLOAT_EQ(_audio.Volume(longVoice), 0.25f);
}

TEST_F(NullAudio, MutedVoiceGoesOnPlayingAndKeepsItsVolume) {
  const VoiceId voice = _audio.CreateVoice();
  _audio.SetVolume(voice, 0.5f);
  _audio.Play(voice, ClipOf(1.0), false);
  // The null back end ignores the volume it is told to apply, so what is read back here is the
  // state AudioBackend keeps. Mute is held apart from the volume, which stays 0.5.
  _audio.SetMute(voice, true);
  _audio.Update(0.5);
  EXPECT_TRUE(_audio.IsPlaying(voice));
  EXPECT_TRUE(_audio.IsMuted(voice));
  EXPECT_FLOAT_EQ(_audio.Volume(voice), 0.5f);
}

TEST_F(NullAudio, VolumeIsClampedToZeroToOne) {
  const VoiceId voice = _audio.CreateVoice();
  // Values below 0 read back as 0 and those above 1 as 1; both limits and 0.3 pass unchanged.
  const struct {
    float set;
    float read;
  } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {7.0f, 1.0f}};
  for (const auto& c : cases) {
    _audio.SetVolume(voice, c.set);
    EXPECT_FLOAT_EQ(_audio.Volume(voice), c.read) << "set " << c.set;
  }
}

// Misuse of a voice: a build with checks stops at it, naming the call; a release build logs it
// and ignores the call.
TEST_F(NullAudio, ReleasedHandleIsRefusedEvenWhenItsSlotIsReused) {
  const VoiceId old = _audio.CreateVoice();
  _audio.ReleaseVoice(old);
  const VoiceId reused = _audio.CreateVoice();
  // The slot is the same but the handles differ, which is how a call with the old one can be told
  // apart. The message writes a handle as its two numbers, here slot 0 and 1.
  EXPECT_EQ(reused.Index, old.Index);
  EXPECT_NE(reused, old);

  _audio.Play(reused, ClipOf(1.0), false);
  if constexpr (MisuseAborts) {
    EXPECT_DEATH(_audio.Stop(old),
                 "misuse of AudioBackend::Stop: cannot stop: voice 0.1 does not exist or was released");
    return;
  }
  LogCapture log;
  _audio.Stop(old);
  EXPECT_TRUE(_audio.IsPlaying(reused)) << "a dead handle stopped the voice that took its slot";
  EXPECT_EQ(log.Count(LogLevel::Error, "was released"), 1);
}

TEST_F(NullAudio, MisuseNamesTheCall) {
  const VoiceId none{};
  // An empty handle and one for a slot that was never created must both be refused.
  if constexpr (MisuseAborts) {
    EXPECT_DEATH(_audio.Play(none, ClipOf(1.0), false), "misuse of AudioBackend::Play: cannot play \"clip\"");
    EXPECT_DEATH(_audio.SetVolume(VoiceId{42, 1}, 0.5f), "misuse of AudioBackend::SetVolume: .*voice 42.1 does not");
    EXPECT_DEATH(_audio.IsPlaying(none), "misuse of AudioBackend::IsPlaying");
    return;
  }
  LogCapture log;
  _audio.Play(none, ClipOf(1.0), false);
  _audio.SetVolume(VoiceId{42, 1}, 0.5f);
  EXPECT_FALSE(_audio.IsPlaying(none));
  // One line for each of the three refused calls; IsPlaying also has to answer false.
  EXPECT_EQ(log.Count(LogLevel::Error, "does not exist"), 3);
  EXPECT_TRUE(log.Contains("misuse of AudioBackend::Play: cannot play \"clip\""));
  EXPECT_TRUE(log.Contains("misuse of AudioBackend::SetVolume: cannot set the volume: voice 42.1"));
}

TEST_F(NullAudio, CloseEndsEveryVoiceAndItsHandle) {
  const VoiceId voice = _audio.CreateVoice();
  _audio.Play(voice, ClipOf(1.0), true);
  _audio.Close();
  // This branch does not return, unlike in the other tests, because the reopening below has to be
  // checked in both kinds of build.
  if constexpr (MisuseAborts) {
    EXPECT_DEATH(_audio.IsPlaying(voice), "misuse of AudioBackend::IsPlaying: .*back end is not open");
    EXPECT_DEATH(_audio.CreateVoice(), "misuse of AudioBackend::CreateVoice: .*back end is not open");
  } else {
    LogCapture log;
    EXPECT_FALSE(_audio.IsPlaying(voice));
    // CreateVoice has no voice to give while closed and answers with the empty handle.
    EXPECT_EQ(_audio.CreateVoice(), VoiceId{});
    EXPECT_EQ(log.Count(LogLevel::Error, "not open"), 2);
  }
  std::string error;
  ASSERT_TRUE(_audio.Open(error));
  const VoiceId fresh = _audio.CreateVoice();
  // Opening again must not bring old handles back to life: the new voice differs from the old one,
  // and the old handle is still refused as released.
  EXPECT_NE(fresh, voice);
  EXPECT_FALSE(_audio.IsPlaying(fresh));
  if constexpr (MisuseAborts) {
    EXPECT_DEATH(_audio.IsPlaying(voice), "misuse of AudioBackend::IsPlaying: .*was released");
    return;
  }
  LogCapture log;
  EXPECT_FALSE(_audio.IsPlaying(voice));
  EXPECT_EQ(log.Count(LogLevel::Error, "was released"), 1);
}

}  // namespace
}  // namespace Engine
