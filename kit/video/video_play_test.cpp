/*
 * Drives a VideoPlay through headless frames and checks its state, the order of its callbacks and
 * the picture it writes. The fixture's player appends its callbacks to one list, reports, so a
 * single comparison covers both what was reported and in which order. Preparation and playback
 * advance as frames run, so the tests wait with RunUntil before they rely on either. Tests that
 * look at one event alone clear reports once the player is in position.
 */
#include "kit/video/video_play.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/pointer_input.h"
#include "engine/testing/test_runtime.h"
#include "engine/video/video_test_support.h"

namespace Pavobox::VideoPlayers {
namespace {

using Engine::VideoTest::SmallClipPath;
using STATE = VideoPlay::STATE;

const char* Name(STATE state) {
  switch (state) {
    case STATE::STOPED:
      return "STOPED";
    case STATE::LOADING:
      return "LOADING";
    case STATE::LOADED:
      return "LOADED";
    case STATE::PLAYING:
      return "PLAYING";
    case STATE::PAUSED:
      return "PAUSED";
  }
  // Reached only by a value outside the five states. Leaving out a default label lets a compiler
  // that checks enum switches point out a newly added state.
  return "?";
}

// A VideoPlay in a headless runtime with scripted input, its reports recorded in order.
class VideoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so play may stay null here.
    if (!Engine::VideoDecoder::Available()) GTEST_SKIP() << Engine::VideoDecoder::UnavailableMessage;
    env.runtime.SetPointerSource(&pointer);
    play = &VideoPlay::Create(texture, nullptr);
    // The prefix keeps error texts apart from the three fixed words in the same list.
    play->OnErrorReceived = [this](const std::string& e) { reports.push_back("error: " + e); };
    play->OnPrepareCompleted = [this] { reports.push_back("prepared"); };
    play->OnStarted = [this] { reports.push_back("started"); };
    play->OnEnd = [this] { reports.push_back("end"); };
  }

  // Callers assert the result, so a test ends there instead of checking a player that never got to
  // the awaited point.
  bool RunUntil(const std::function<bool()>& done) { return Engine::VideoTest::RunFramesUntil(env.runtime, done); }

  // A tap: down in one frame, up in the next.
  void Tap() {
    // Both halves are scripted before any frame runs, so two frames are needed to deliver them;
    // after one, the release would still be waiting.
    pointer.Press({100, 100});
    pointer.Release({100, 100});
    env.runtime.RunFrames(2);
  }

  bool Saw(const std::string& report) const {
    return std::find(reports.begin(), reports.end(), report) != reports.end();
  }

  Engine::Testing::TestRuntime env;
  Engine::ScriptedPointer pointer;
  // The width of 90 is repeated in the pixel index of PlaysIntoTheGivenTextureAndEndsOnce, so
  // change the two together.
  std::shared_ptr<Engine::Texture> texture = Engine::Texture::CreateStreamed(90, 160, "movie");
  VideoPlay* play = nullptr;
  std::vector<std::string> reports;
};

// One row: bring the player to from, fire event once, then expect state to and exactly the reports
// made by that event.
struct TableCase {
  const char* label;
  STATE from;
  std::function<void(VideoPlay&)> event;
  STATE to;
  std::vector<std::string> reported;
};

class VideoPlayTable : public VideoPlayTest, public ::testing::WithParamInterface<TableCase> {
 public:
  // Brings the fresh player into the row's first state.
  void Reach(STATE from) {
    // An ASSERT in this helper leaves only the helper, not the test that called it, which is why
    // the test body asserts the reached state again.
    switch (from) {
      case STATE::STOPED:
        return;
      case STATE::LOADING:
        play->Preload(SmallClipPath());  // the preparation completes in a later frame
        return;
      case STATE::LOADED:
        play->Preload(SmallClipPath());
        ASSERT_TRUE(RunUntil([&] { return play->isLoaded(); }));
        return;
      case STATE::PLAYING:
        play->Play(SmallClipPath(), true, false);
        // Waits on the inner player, because Play sets the state to PLAYING at once, while the
        // file is still being prepared. Waiting on the state would return too early, and late
        // "prepared" and "started" reports could mix with those of the event.
        ASSERT_TRUE(RunUntil([&] { return play->Player().IsPlaying(); }));
        return;
      case STATE::PAUSED:
        play->Play(SmallClipPath(), true, false);
        ASSERT_TRUE(RunUntil([&] { return play->Player().IsPlaying(); }));
        play->Pause();
        return;
    }
  }
};

TEST_P(VideoPlayTable, MovesAndReportsAsTheTableSays) {
  const TableCase& c = GetParam();
  Reach(c.from);
  ASSERT_EQ(play->State(), c.from) << Name(play->State());
  // Drops what Reach caused. For PlayingStop the list holds "prepared" and "started" by now, and
  // the row expects "end" alone.
  reports.clear();
  c.event(*play);
  // No frame runs between the event and these checks, so a row describes the immediate effect.
  // That is why StopedPlay expects PLAYING with no reports: "prepared" and "started" follow in
  // later frames.
  EXPECT_EQ(play->State(), c.to) << Name(play->State());
  EXPECT_EQ(reports, c.reported);
}

const auto preload = [](VideoPlay& p) { p.Preload(SmallClipPath()); };
const auto playPrepared = [](VideoPlay& p) { p.PlayPrepared(false, false); };
// Inside the fixtures the member play hides this constant; the table below stands outside any
// class and so gets the lambda.
const auto play = [](VideoPlay& p) { p.Play(SmallClipPath(), false, false); };
const auto pause = [](VideoPlay& p) { p.Pause(); };
const auto resume = [](VideoPlay& p) { p.Resume(); };
const auto stop = [](VideoPlay& p) { p.Stop(); };
const std::vector<std::string> none;
// Stop reports this from LOADED too, although nothing was started there.
const std::vector<std::string> end = {"end"};
const std::vector<std::string> notPrepared = {"error: not Prepared"};
const std::vector<std::string> alreadyPrepared = {"error: already Prepared"};
const std::vector<std::string> alreadyPlaying = {"error: already playing"};

// A refused call reports an error and leaves the state as it was. Preload is not refused while
// LOADED or PLAYING: it goes back to LOADING and reports no end. The labels become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, VideoPlayTable,
    ::testing::Values(TableCase{"StopedPreload", STATE::STOPED, preload, STATE::LOADING, none},
                      TableCase{"LoadedPreload", STATE::LOADED, preload, STATE::LOADING, none},
                      TableCase{"PlayingPreload", STATE::PLAYING, preload, STATE::LOADING, none},
                      TableCase{"LoadedPlayPrepared", STATE::LOADED, playPrepared, STATE::PLAYING, {"started"}},
                      TableCase{"LoadingPlayPrepared", STATE::LOADING, playPrepared, STATE::LOADING, notPrepared},
                      TableCase{"PlayingPlayPrepared", STATE::PLAYING, playPrepared, STATE::PLAYING, notPrepared},
                      TableCase{"PausedPlayPrepared", STATE::PAUSED, playPrepared, STATE::PAUSED, notPrepared},
                      TableCase{"StopedPlay", STATE::STOPED, play, STATE::PLAYING, none},
                      TableCase{"LoadingPlay", STATE::LOADING, play, STATE::LOADING, alreadyPrepared},
                      TableCase{"LoadedPlay", STATE::LOADED, play, STATE::LOADED, alreadyPrepared},
                      TableCase{"PlayingPlay", STATE::PLAYING, play, STATE::PLAYING, alreadyPlaying},
                      TableCase{"PausedPlay", STATE::PAUSED, play, STATE::PAUSED, alreadyPlaying},
                      TableCase{"PlayingPause", STATE::PLAYING, pause, STATE::PAUSED, none},
                      TableCase{"LoadedPause", STATE::LOADED, pause, STATE::LOADED, none},
                      TableCase{"PausedPause", STATE::PAUSED, pause, STATE::PAUSED, none},
                      TableCase{"PausedResume", STATE::PAUSED, resume, STATE::PLAYING, none},
                      TableCase{"PlayingResume", STATE::PLAYING, resume, STATE::PLAYING, none},
                      TableCase{"StopedResume", STATE::STOPED, resume, STATE::STOPED, none},
                      TableCase{"PlayingStop", STATE::PLAYING, stop, STATE::STOPED, end},
                      TableCase{"PausedStop", STATE::PAUSED, stop, STATE::STOPED, end},
                      TableCase{"LoadedStop", STATE::LOADED, stop, STATE::STOPED, end},
                      TableCase{"StopedStop", STATE::STOPED, stop, STATE::STOPED, none}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(VideoPlayTest, CreateMakesTheMovieObjectAndDisposeDestroysIt) {
  Engine::SceneObject& movie = play->Owner();
  EXPECT_EQ(movie.Name(), "Movie_");
  EXPECT_NE(movie.GetComponent<Engine::VideoPlayer>(), nullptr);
  EXPECT_NE(movie.GetComponent<Engine::AudioSource>(), nullptr);
  EXPECT_EQ(play->Texture(), texture);
  EXPECT_TRUE(play->isStopped());
  // Turns false once the object is gone, so it can be tested after the frame in which movie and
  // play become dangling.
  const Engine::Ref<Engine::SceneObject> held(&movie);
  play->Dispose();
  // Callbacks are dropped at once, while the object itself lives until the frame ends, so play may
  // still be read here.
  EXPECT_FALSE(play->OnEnd);
  env.runtime.RunFrames(1);
  EXPECT_FALSE(held) << "destroyed at the end of the frame";
}

TEST_F(VideoPlayTest, PlaysIntoTheGivenTextureAndEndsOnce) {
  play->Play(SmallClipPath(), false, false);
  ASSERT_TRUE(RunUntil([&] { return play->Player().Time() > 1.2; }));
  EXPECT_TRUE(play->IsPlaying());
  // The colour is chosen by the time of the picture shown, not by the playback clock, as the two
  // may differ. A picture time of 1.17 is cut to 1 and selects segment 1.
  const auto expected = Engine::VideoClipWriter::SegmentColor(static_cast<int>(play->Player().PictureTime()));
  // Row 10, column 45 of a texture 90 wide with four values a pixel: (10 * 90 + 45) * 4 = 3780.
  EXPECT_TRUE(Engine::VideoTest::Near(&texture->Pixels()[(10 * 90 + 45) * 4], expected)) << "a decoded picture";
  ASSERT_TRUE(RunUntil([&] { return play->isStopped(); }));
  EXPECT_EQ(reports, (std::vector<std::string>{"prepared", "started", "end"}));
  play->Stop();
  EXPECT_EQ(reports.size(), 3u) << "Stop while STOPED reports no end";
}

TEST_F(VideoPlayTest, PlayPreparedAfterTheEndPlaysTheLastFileAgain) {
  play->Play(SmallClipPath(), false, false);
  ASSERT_TRUE(RunUntil([&] { return play->isStopped(); }));
  reports.clear();
  // No path is passed: the player must remember the file that has ended. It is prepared anew,
  // hence the second "prepared" below.
  play->PlayPrepared(false, false);
  EXPECT_TRUE(play->IsPlaying());
  ASSERT_TRUE(RunUntil([&] { return play->Player().Time() > 0.2; }));
  EXPECT_EQ(play->Player().Url(), SmallClipPath());
  EXPECT_TRUE(play->IsPlaying()) << "preparing for a playback keeps it PLAYING";
  EXPECT_EQ(reports, (std::vector<std::string>{"prepared", "started"}));
}

struct TapCase {
  const char* label;
  bool tapSkip;
  STATE after;
  std::vector<std::string> reported;
};

class VideoPlayTap : public VideoPlayTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(VideoPlayTap, AReleaseStopsOnlyAVideoStartedWithTapSkip) {
  const TapCase& c = GetParam();
  play->Play(SmallClipPath(), true, c.tapSkip);
  ASSERT_TRUE(RunUntil([&] { return play->Player().IsPlaying(); }));
  reports.clear();
  Tap();
  EXPECT_EQ(play->State(), c.after) << Name(play->State());
  EXPECT_EQ(reports, c.reported);
  // Checks the inner player as well, since a changed state alone would not show that playback
  // really stopped.
  EXPECT_EQ(play->Player().IsPlaying(), c.after == STATE::PLAYING);
  Tap();
  EXPECT_EQ(reports, c.reported) << "a second tap reports nothing more";
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoPlayTap,
                         ::testing::Values(TapCase{"WithTapSkip", true, STATE::STOPED, {"end"}},
                                           TapCase{"WithoutTapSkip", false, STATE::PLAYING, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Plays a video when the pointer is released, as a button's click would.
class PlayOnRelease final : public Engine::Component {
 public:
  VideoPlay* video = nullptr;

 protected:
  void Update() override {
    // Runs on every release, so the second tap calls Play on a video already PLAYING. That call is
    // refused without changing the state, and the player then handles the same release as a skip.
    if (Engine::Input::GetPointerUp()) video->Play(SmallClipPath(), false, true);
  }
};

TEST_F(VideoPlayTest, TheTapThatStartsAVideoDoesNotSkipIt) {
  // The button updates before the player, so the player sees the very release that started it.
  PlayOnRelease& button = Engine::World::Create("Button").AddComponent<PlayOnRelease>();
  // A separate player, created after the button; the fixture's own was already created in SetUp.
  button.video = &VideoPlay::Create(nullptr, nullptr);
  Tap();
  EXPECT_TRUE(button.video->IsPlaying());
  Tap();
  EXPECT_TRUE(button.video->isStopped()) << "a later tap skips";
}

TEST_F(VideoPlayTest, PauseHoldsThePictureAndResumeGoesOn) {
  play->Play(SmallClipPath(), false, false);
  ASSERT_TRUE(RunUntil([&] { return play->Player().Time() > 0.3; }));
  play->Pause();
  const double held = play->Player().Time();
  env.runtime.RunFrames(20);
  // Exact equality is meant: the clock must not move at all during the 20 paused frames.
  EXPECT_EQ(play->Player().Time(), held);
  play->Resume();
  env.runtime.RunFrames(3);
  EXPECT_GT(play->Player().Time(), held);
  // Pause and Resume add no reports, and resuming does not count as a second start.
  EXPECT_EQ(reports, (std::vector<std::string>{"prepared", "started"}));
}

struct BadFileCase {
  const char* label;
  // A function rather than a string, so the file is made when the test runs, not when the table is
  // built.
  std::string (*path)();
  const char* reason;
};

std::string Missing() { return Engine::VideoTest::TempFile("kit_missing.mp4").string(); }
std::string Truncated() { return Engine::VideoTest::TruncatedClipPath(); }
std::string NotAVideo() {
  const std::string path = Engine::VideoTest::TempFile("kit_notes.mp4").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // path is returned.
  std::ofstream(path) << "no pictures here\n";
  return path;
}

class VideoPlayBadFile : public VideoPlayTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(VideoPlayBadFile, ReportsThePlayersMessageAndStopsWhileFramesGoOn) {
  const BadFileCase& c = GetParam();
  const std::string path = c.path();
  play->Play(path, false, true);
  const std::int64_t frameBefore = Engine::Time::FrameCount();
  ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
  // The error stands alone: a failed file gives neither "prepared" nor "end", even though the
  // player stops.
  EXPECT_EQ(reports, (std::vector<std::string>{"error: cannot play \"" + path + "\": " + c.reason}));
  EXPECT_TRUE(play->isStopped());
  env.runtime.RunFrames(3);
  // Strictly greater, so the wait itself must have taken at least one frame: from 10, one frame of
  // waiting and three more give 14, above 13. An error reported inside Play would fail here.
  EXPECT_GT(Engine::Time::FrameCount(), frameBefore + 3);
  EXPECT_EQ(reports.size(), 1u);
  play->Play(SmallClipPath(), false, false);
  EXPECT_TRUE(play->IsPlaying()) << "the player can be used again";
}

// The whole message is compared, so each reason must match the player's wording exactly.
INSTANTIATE_TEST_SUITE_P(Cases, VideoPlayBadFile,
                         ::testing::Values(BadFileCase{"Missing", Missing, "no such file"},
                                           BadFileCase{"Truncated", Truncated, "not a video file, or a damaged one"},
                                           BadFileCase{"NotAVideo", NotAVideo, "not a video file, or a damaged one"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace Pavobox::VideoPlayers
