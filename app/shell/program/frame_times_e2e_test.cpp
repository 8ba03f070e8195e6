// End to end: a windowed run under Xvfb logs every frame it shows with --frame-times.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

std::string RunAndCapture(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
  return output;
}

TEST(FrameTimesEndToEnd, AWindowedRunLogsEveryFrameWithItsScene) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Engine::Testing::TempDir dir;
  const auto file = dir.Path() / "frames.csv";
  const std::string output =
      RunAndCapture(std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' ") +
                    SQUADRUN_BINARY + " --window 360x640 --seconds 1 --frame-times " + file.string() + " --data-dir " +
                    (dir.Path() / "data").string() + " 2>/dev/null");
  EXPECT_NE(output.find("frame times: "), std::string::npos) << output;
  EXPECT_NE(output.find("written to " + file.string()), std::string::npos) << output;

  std::ifstream in(file);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "frame,ms,scene,load,events");
  int frames = 0;
  std::set<std::string> scenes;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string index, ms, scene, load, events;
    ASSERT_TRUE(std::getline(fields, index, ',') && std::getline(fields, ms, ',') && std::getline(fields, scene, ',') &&
                std::getline(fields, load, ','))
        << line;
    std::getline(fields, events);
    // Only the events of the frame itself: the boot scene was loaded, started and drawn once
    // before the first frame.
    EXPECT_EQ(events.find("load"), std::string::npos) << line;
    EXPECT_EQ(load, "1") << line;
    EXPECT_EQ(std::stoi(index), frames);
    EXPECT_GT(std::stod(ms), 0.0) << line;
    scenes.insert(scene);
    ++frames;
  }
  // One second of game time at the 60 frames a second the game asks for (a slow frame
  // stretches its delta, so a few fewer).
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 62);
  EXPECT_EQ(scenes, std::set<std::string>{"BootScene"});
}

}  // namespace
}  // namespace App::Shell
