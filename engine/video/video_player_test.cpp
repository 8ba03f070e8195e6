/*
 * Drives a VideoPlayer with an AudioSource through a headless runtime, one frame at a time, and
 * checks its clock, its picture and the order of its events. The fixture's listeners write every
 * event into one list of strings, which the tests compare as a whole, so an extra, missing or
 * misplaced event shows. Opening and decoding take an unknown number of frames, so tests run
 * frames until a state is reached and use fixed frame counts only to measure the clock.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_test_support.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/video/video_test_support.h"

namespace Engine {
namespace {

using AudioTest::PrintTo;

// A player with an audio output in a headless runtime (null audio back end), recording its
// events in order.
class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, so a skipped test creates no objects. The pointers then stay null, which does
    // no harm because the body does not run either.
    if (!VideoDecoder::Available()) GTEST_SKIP() << VideoDecoder::UnavailableMessage;
    SceneObject& object = World::Create("Movie");
    speaker = &object.AddComponent<AudioSource>();
    player = &object.AddComponent<VideoPlayer>();
    player->SetAudioOutput(speaker);
    // Only sets the path; opening waits for Prepare or Play, so the listeners added below miss
    // nothing.
    player->SetUrl(VideoTest::SmallClipPath());
    player->ErrorReceived.AddListener([this](const std::string& e) { events.push_back("error: " + e); });
    player->PrepareCompleted.AddListener([this] { events.push_back("prepared"); });
    player->Started.AddListener([this] { events.push_back("started"); });
    player->EndReached.AddListener([this] { events.push_back("end"); });
  }

  // With the default of 2000 frames of 1/60 s this gives up after about 33 seconds of playback
  // time.
  bool RunUntil(const std::function<bool()>& done) { return VideoTest::RunFramesUntil(env.runtime, done); }

  bool Saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

  // Whether the texture's upper part shows the colour of the clip's second its picture
  // belongs to (a loop starts again at the clip's first second).
  bool ShowsItsSecondsColour() const {
    const auto& pixels = player->GetTexture()->Pixels();
    // In the second loop a picture time of 2.033 becomes 0.033 and so second 0. The small addition
    // keeps a time just under a whole second, such as 1.9999999, from counting as the second
    // before.
    const double inClip = std::fmod(player->PictureTime() + 1e-6, VideoTest::SmallClip().Seconds);
    const auto colour = VideoClipWriter::SegmentColor(static_cast<int>(inClip));
    // Column 90 of row 40 in a texture 180 wide; the indexing holds only while the player shows
    // the clip at its own size.
    return VideoTest::Near(&pixels[(40 * 180 + 90) * 4], colour);
  }

  Testing::TestRuntime env;
  // Both point to components of the scene object made in SetUp; the fixture does not own them.
  AudioSource* speaker = nullptr;
  VideoPlayer* player = nullptr;
  std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PreparesShowsTheFirstPictureAndPlaysToTheEndInStepWithItsSound) {
  player->Prepare();
  ASSERT_TRUE(RunUntil([&] { return player->IsPrepared(); }));
  // Preparing alone must not start anything, so no other event may be here yet.
  EXPECT_EQ(events, (std::vector<std::string>{"prepared"}));
  ASSERT_NE(player->GetTexture(), nullptr);
  EXPECT_EQ(player->GetTexture()->Width(), 180);
  EXPECT_EQ(player->FramesShown(), 1) << "the first picture shows once prepared";
  EXPECT_TRUE(ShowsItsSecondsColour());
  EXPECT_FALSE(player->IsPlaying());

  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(speaker->IsPlaying()) << "the sound track plays through the audio source";
  // No frame has run since Play, so a prepared player has to start its sound and raise Started
  // within the call itself.
  EXPECT_EQ(events.back(), "started");
  ASSERT_TRUE(RunUntil([&] { return player->Time() >= 1.2; }));
  EXPECT_TRUE(ShowsItsSecondsColour());
  // At 1.2 seconds the picture may lag by up to 0.2, six pictures at 30 per second, but must
  // already belong to the clip's second second.
  EXPECT_GE(player->PictureTime(), 1.0) << "the picture keeps up with the clock";
  EXPECT_LE(player->PictureTime(), player->Time());
  ASSERT_TRUE(RunUntil([&] { return Saw("end"); }));
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started", "end"}));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(speaker->IsPlaying());
  // Half of the clip's 60 pictures: skipping is allowed, since the decoding thread's pace depends
  // on the machine.
  EXPECT_GE(player->FramesShown(), 30) << "pictures are skipped only when the decoder falls behind";
  EXPECT_NEAR(player->PictureTime(), 59.0 / 30, 1e-6) << "the last picture stays";
}

TEST_F(VideoPlayerTest, PlayWithoutPrepareStartsOnceReadyAndPauseHoldsTheClock) {
  // Without Prepare the request has to be remembered until the first picture is ready, so
  // "prepared" still comes before "started".
  player->Play();
  ASSERT_TRUE(RunUntil([&] { return player->Time() > 0.5; }));
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started"}));
  player->Pause();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(speaker->IsPlaying());
  const double held = player->Time();
  env.runtime.RunFrames(30);
  // An exact comparison, as a paused clock must not move at all; 30 frames would otherwise add
  // half a second.
  EXPECT_EQ(player->Time(), held);
  player->Play();
  EXPECT_EQ(events.size(), 2u) << "going on after a pause is not a new start";
  // Six frames are 0.1 seconds, enough to see the clock move on from where it was held.
  env.runtime.RunFrames(6);
  EXPECT_GT(player->Time(), held);
}

TEST_F(VideoPlayerTest, ALoopingVideoPlaysOnUntilStopped) {
  player->SetLooping(true);
  player->Play();
  ASSERT_TRUE(RunUntil([&] { return player->Time() > 2.5; }));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FALSE(Saw("end"));
  // The clock is just past 2.5 while the clip lasts 2 seconds, so the picture must come from the
  // second pass, with its time counted on from the first.
  EXPECT_GE(player->PictureTime(), 2.0);
  EXPECT_TRUE(ShowsItsSecondsColour()) << "the second loop shows the clip's first second again";
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_FALSE(Saw("end")) << "a stop is not the end of the content";
}

TEST_F(VideoPlayerTest, AtTwiceTheSpeedThePictureRunsOnTheFrameClockAndTheSoundIsDropped) {
  player->SetPlaybackSpeed(2.0f);
  player->Play();
  ASSERT_TRUE(RunUntil([&] { return player->IsPlaying(); }));
  EXPECT_FALSE(speaker->IsPlaying());
  const double start = player->Time();
  env.runtime.RunFrames(30);
  // 30 frames of 1/60 s at double speed make 30 / 60 * 2 = 1.0 second. The tight tolerance is
  // possible because the frame time, not the sound's position, drives the clock here.
  EXPECT_NEAR(player->Time() - start, 1.0, 1e-6);
  player->SetPlaybackSpeed(-1.0f);
  EXPECT_EQ(player->PlaybackSpeed(), 0.0f);
}

// The function makes or names the file when the test runs; the reason is the end of the expected
// message.
struct BadFileCase {
  const char* label;
  std::string (*path)();
  const char* reason;
};

std::string Missing() { return VideoTest::TempFile("missing.mp4").string(); }
std::string Truncated() { return VideoTest::TruncatedClipPath(); }
// The kit gallery's video replaced by a FIFO: the player reports it at once.
std::string Fifo() {
  const std::string path = VideoTest::TempFile("player_fifo.mp4").string();
  // The test calls this twice, so the FIFO of the first call must go before mkfifo can use the
  // name again.
  std::filesystem::remove(path);
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path;
}

// Adds a bad file to the fixture; the test replaces the good path that SetUp gave the player.
class VideoPlayerBadFile : public VideoPlayerTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(VideoPlayerBadFile, ReportsTheErrorAndStopsWithoutHoldingUpAFrame) {
  const BadFileCase& c = GetParam();
  player->SetUrl(c.path());
  player->Play();
  ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
  // Calling the function again gives the same path, as the name is built from the process id and a
  // fixed ending. The error has to be the only event: neither "prepared" nor "started" may come
  // before it.
  EXPECT_EQ(events, (std::vector<std::string>{"error: cannot play \"" + c.path() + "\": " + c.reason}));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->IsPrepared());
  // Further frames give a player that kept its failed decoder the chance to report a second time.
  env.runtime.RunFrames(5);
  EXPECT_EQ(events.size(), 1u) << "reported once";
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoPlayerBadFile,
                         ::testing::Values(BadFileCase{"Missing", Missing, "no such file"},
                                           BadFileCase{"Truncated", Truncated, "not a video file, or a damaged one"},
                                           BadFileCase{"Fifo", Fifo, "not a regular file (a FIFO)"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace Engine
