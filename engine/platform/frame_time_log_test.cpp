// The frame-time log: nearest-rank percentiles, the worst frame with its scene, and the file.
#include "engine/platform/frame_time_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

TEST(FrameTimeLogTest, PercentilesAreNearestRanks) {
  FrameTimeLog log;
  // 1 to 100 ms, shuffled by a stride coprime with 100.
  for (int i = 0; i < 100; ++i) log.Add(static_cast<double>((i * 37) % 100 + 1), "GameScene", 1);
  const FrameTimeSummary s = log.Summary();
  EXPECT_EQ(s.Frames, 100u);
  // The times are the whole numbers 1 to 100, so the value at rank p * 100 is that rank itself.
  EXPECT_DOUBLE_EQ(s.P50, 50.0);
  EXPECT_DOUBLE_EQ(s.P95, 95.0);
  EXPECT_DOUBLE_EQ(s.P99, 99.0);
  EXPECT_DOUBLE_EQ(s.Worst, 100.0);
  // Frame i was given (i * 37) % 100 + 1, so the same formula must turn the worst index back into
  // 100. That is frame 27: 27 * 37 = 999, which leaves 99.
  EXPECT_EQ((s.WorstFrame * 37) % 100 + 1, 100u);
}

TEST(FrameTimeLogTest, WorstFrameNamesItsSceneAndEvents) {
  FrameTimeLog log;
  log.Add(4.0, "BootScene", 1);
  log.Add(30.0, "TitleScene", 2, "glyph:3 sound");
  log.Add(5.0, "TitleScene", 2);
  log.Add(16.7, "GameScene", 3);  // just over the 16.67 ms budget
  log.Add(16.6, "GameScene", 3);
  const FrameTimeSummary s = log.Summary();
  EXPECT_EQ(s.WorstFrame, 1u);
  EXPECT_EQ(s.WorstScene, "TitleScene");
  EXPECT_EQ(s.WorstEvents, "glyph:3 sound");
  // Only 30.0 and 16.7 are over 1000 / 60 = 16.667; 16.6 stays under it.
  EXPECT_EQ(s.OverBudget, 2u);
  EXPECT_DOUBLE_EQ(s.P50, 16.6);  // ranks: 4, 5, 16.6, 16.7, 30
  EXPECT_GT(s.FirstFrameSeconds, 0.0);
}

TEST(FrameTimeLogTest, TheFirstFrameIsTimedOnTheSteadyClockAndFromTheLaunch) {
  const auto clock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  FrameTimeLog log;
  const double before = clock();
  log.Add(4.0, "BootScene", 1);
  const double after = clock();
  // A later frame must not move the first frame's time, which has to stay between the two clock
  // readings.
  log.Add(5.0, "BootScene", 1);
  const FrameTimeSummary s = log.Summary();
  EXPECT_GE(s.FirstFrameClockSeconds, before);
  EXPECT_LE(s.FirstFrameClockSeconds, after);
  // The exec and the loader took some time before the program's start.
  EXPECT_GT(s.BeforeStartSeconds, 0.0);
  // A wide bound in seconds, which a count left in nanoseconds would far exceed.
  EXPECT_LT(s.BeforeStartSeconds, 5.0);
}

TEST(FrameTimeLogTest, NoFramesGiveZeros) {
  // Summary must return before it ranks anything, since there is no sorted value to pick.
  const FrameTimeSummary s = FrameTimeLog().Summary();
  EXPECT_EQ(s.Frames, 0u);
  EXPECT_EQ(s.Worst, 0.0);
}

TEST(FrameTimeLogTest, FileHasOneLinePerFrame) {
  Testing::TempDir dir;
  FrameTimeLog log;
  log.Add(1.25, "GameScene", 1);
  log.Add(16.5, "GameScene", 2, "load mesh:40");  // the scene loaded again
  log.Add(3.0, "GameScene", 2);
  log.Write(dir.Path() / "frames.csv");
  std::ifstream in(dir.Path() / "frames.csv");
  std::stringstream text;
  text << in.rdbuf();
  // Times carry three decimals, and a frame without events still ends in a comma, so each row
  // keeps five columns.
  EXPECT_EQ(text.str(),
            "frame,ms,scene,load,events\n0,1.250,GameScene,1,\n1,16.500,GameScene,2,load mesh:40\n"
            "2,3.000,GameScene,2,\n");
}

TEST(FrameTimeLogTest, UnwritableFileIsNamed) {
  Testing::TempDir dir;
  FrameTimeLog log;
  log.Add(1.0, "BootScene", 1);
  try {
    // An output stream creates no folders, so the open fails here and Write reports it at its
    // final check.
    log.Write(dir.Path() / "no-such-folder" / "frames.csv");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-folder"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Engine
