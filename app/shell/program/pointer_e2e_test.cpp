// End to end under Xvfb: real X pointer input (xdotool) plays the start of stage 1 in the
// window. The first tap starts play, the first swap the tutorial asks for is dragged with the
// mouse, the tutorial moves on to its next swap, and the screenshot shows the HUD and the
// three runners.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/texture.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

// The window is 360 x 640; a swipe's height is 0.35 of the picture from the bottom (416 from
// the top), the left-hand lane's third is around x 60.
constexpr const char* Script = R"(set -u
BIN=$1; DIR=$2; SHOT=$3
LOG=$DIR/log.txt
"$BIN" --scene GameScene --stage 1 --window 360x640 --seconds 25 --screenshot "$SHOT" --data-dir "$DIR/data" --verbose >"$LOG" 2>&1 &
PID=$!
wait_for() {
  for _ in $(seq 1 600); do
    grep -q "$1" "$LOG" && return 0
    kill -0 $PID 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
WIN=$(xdotool search --sync --name "Squad Run" | head -1)
wait_for "ANIM = Touch" || { echo "no touch prompt"; exit 3; }
xdotool mousemove --window "$WIN" 180 416 click 1
wait_for "ANIM = Swipe" || { echo "no swipe prompt"; exit 4; }
xdotool mousemove --window "$WIN" 60 416 mousedown 1
for x in 75 90 105 120 135; do xdotool mousemove --window "$WIN" $x 416; sleep 0.03; done
xdotool mouseup 1
wait $PID
)";

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

TEST(PointerEndToEnd, RealMouseInputPerformsTheFirstSwapOfStageOne) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  Engine::Testing::TempDir dir;
  dir.Write("play.sh", Script);
  std::filesystem::create_directories(SQUADRUN_SCREENSHOTS);
  const std::string shot = (std::filesystem::path(SQUADRUN_SCREENSHOTS) / "game-stage1-first-swap.png").string();
  std::filesystem::remove(shot);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' bash " +
                              (dir.Path() / "play.sh").string() + " " + SQUADRUN_BINARY + " " + dir.Path().string() +
                              " " + shot + " > " + (dir.Path() / "script.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = Engine::Testing::ReadFileText(dir.Path() / "log.txt");
  ASSERT_EQ(status, 0) << Engine::Testing::ReadFileText(dir.Path() / "script.txt") << log;
  EXPECT_EQ(Count(log, "ANIM = Touch"), 1) << log;
  EXPECT_EQ(Count(log, "ANIM = SwipeRight"), 2) << "the tutorial went on to its second swap:\n" << log;

  const auto picture = Engine::Texture::Load(shot);
  ASSERT_EQ(picture->Width(), 360);
  ASSERT_EQ(picture->Height(), 640);
  const auto& px = picture->Pixels();
  const int w = picture->Width();
  // Rows are stored top first. The score: white text in the top eighth; the runners: their
  // colours between 55 % and 80 % of the height, where no obstacle stands at a tutorial stop.
  int white = 0, red = 0, yellow = 0, green = 0;
  for (int y = 0; y < picture->Height(); ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      if (y < 640 / 8 && p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
      if (y < 640 * 55 / 100 || y > 640 * 80 / 100) continue;
      if (p[0] > 150 && p[1] < 90 && p[2] < 110) ++red;
      if (p[0] > 170 && p[1] > 100 && p[1] < 200 && p[2] < 70) ++yellow;
      if (p[1] > 110 && p[0] < 90 && p[2] < 100) ++green;
    }
  }
  EXPECT_GT(white, 300) << "the score is missing";
  EXPECT_GT(red, 300);
  EXPECT_GT(yellow, 300);
  EXPECT_GT(green, 300) << "three runners: red " << red << ", yellow " << yellow << ", green " << green;
}

}  // namespace
}  // namespace App::Shell
