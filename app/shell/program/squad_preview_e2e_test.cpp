// End to end: the real program runs the squad along a stage, headless to the end of its run
// and in a window under Xvfb for a screenshot in which the three runners can be seen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/render/texture.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

// Runs the program through the shell and waits for it to exit. Both output streams go to log.txt,
// which the shell empties on each call, so the returned text belongs to this run alone. A non-zero
// exit is only a non-fatal failure, so the caller still gets the output and can print it.
std::string RunProgram(const std::string& arguments, const Engine::Testing::TempDir& dir) {
  const std::string log = (dir.Path() / "log.txt").string();
  const std::string command =
      std::string(SQUADRUN_BINARY) + " --data-dir " + dir.Path().string() + " " + arguments + " > " + log + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
  std::ifstream in(log);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SquadPreviewEndToEnd, HeadlessRunsToTheEndAndReportsHowFarTheSquadGot) {
  Engine::Testing::TempDir dir;
  const std::string output = RunProgram("--headless --preview --squad --stage 2", dir);
  // Group 1 is the outcome, 2 the distance, 3 the length, 4 the runners alive. The frame count is
  // compared only as part of the whole line, m[0], at the end.
  const std::regex line(
      R"(squad on stage 2: (goal reached|no runner left) at distance ([0-9.]+) of ([0-9.]+), runners alive ([0-3]) of 3, ([0-9]+) frames)");
  // The match holds iterators into output, so output must stay alive and unchanged while m is
  // read.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(output, m, line)) << output;
  const float distance = std::stof(m[2]);
  const float length = std::stof(m[3]);
  const int alive = std::stoi(m[4]);
  EXPECT_GT(distance, 20.0f);
  if (m[1] == "goal reached") {
    // Reaching the goal means ending 7.5 past the printed length: a length of 120 must come with a
    // distance of 127.5. A lost squad must stop short of that.
    EXPECT_FLOAT_EQ(distance, length + 7.5f);
    EXPECT_GT(alive, 0);
  } else {
    EXPECT_EQ(alive, 0);
    EXPECT_LT(distance, length + 7.5f);
  }
  // The second run shares the data folder, so anything the first one left there must not change
  // the result either.
  EXPECT_NE(RunProgram("--headless --preview --squad --stage 2", dir).find(m[0].str()), std::string::npos)
      << "headless runs repeat exactly";
}

TEST(SquadPreviewEndToEnd, AWindowShowsTheThreeRunnersFromBehind) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no X server can be started here: xvfb-run is not installed";
  }
  Engine::Testing::TempDir dir;
  std::filesystem::create_directories(SQUADRUN_SCREENSHOTS);
  const std::string shot = (std::filesystem::path(SQUADRUN_SCREENSHOTS) / "squad-stage1.png").string();
  // The screenshot folder outlives the test. Without this, a run that wrote no picture could pass
  // on one from an earlier run.
  std::filesystem::remove(shot);
  // -a picks a free display number, and the virtual screen is larger than the window so that all
  // of it fits. In an AddressSanitizer build a leak report at exit would turn the exit code
  // non-zero, hence detect_leaks=0.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' ") +
                              SQUADRUN_BINARY + " --preview --squad --stage 1 --seconds 1.5 --window 720x1280" +
                              " --screenshot " + shot + " --data-dir " + dir.Path().string() + " > " +
                              (dir.Path() / "log.txt").string() + " 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::ifstream log(dir.Path() / "log.txt");
    FAIL() << "the program failed:\n" << std::string(std::istreambuf_iterator<char>(log), {});
  }
  const auto picture = Engine::Texture::Load(shot);
  ASSERT_EQ(picture->Width(), 720);
  ASSERT_EQ(picture->Height(), 1280);
  // The runners stand in the lower part of the picture (rows are stored top first), red on
  // the left, yellow in the middle, green on the right.
  const auto& px = picture->Pixels();
  int red[3] = {}, yellow[3] = {}, green[3] = {};
  for (int y = 1280 / 2; y < 1280; ++y) {
    for (int x = 0; x < 720; ++x) {
      // Four bytes a pixel, red first: row 640, column 0 starts at byte 640 * 720 * 4 = 1843200.
      const std::uint8_t* p = &px[static_cast<std::size_t>((y * 720 + x) * 4)];
      // Columns 0 to 239 give 0, 240 to 479 give 1 and 480 to 719 give 2.
      const int third = x * 3 / 720;
      // The three colour ranges don't overlap, so a pixel counts once at most: (200, 150, 40) is
      // yellow only.
      if (p[0] > 150 && p[1] < 90 && p[2] < 110) ++red[third];
      if (p[0] > 170 && p[1] > 100 && p[1] < 200 && p[2] < 70) ++yellow[third];
      if (p[1] > 110 && p[0] < 90 && p[2] < 100) ++green[third];
    }
  }
  // Each third of the lower half has 240 * 640 = 153600 pixels, so 1500 is about one percent of
  // it.
  EXPECT_GT(red[0], 1500) << "the red runner on the left";
  EXPECT_GT(yellow[1], 1500) << "the yellow runner in the middle";
  EXPECT_GT(green[2], 1500) << "the green runner on the right";
}

}  // namespace
}  // namespace App::Shell
