// End to end under Xvfb with real X pointer input (xdotool): the picture fills a tall window,
// so a click at its very top or bottom edge (where a 9:16 picture would leave bars) starts
// stage 1; a landscape window keeps bars beside its square picture, and clicks on them start
// nothing while a click just inside the picture does. Play has started when the tutorial
// asks for its first swap, about two seconds after the start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

// BIN DIR WINDOW then the clicks as "x y" pairs in window coordinates.
constexpr const char* Script = R"(set -u
BIN=$1; DIR=$2; WINDOW=$3; shift 3
LOG=$DIR/log.txt
"$BIN" --scene GameScene --stage 1 --window "$WINDOW" --seconds 6 --data-dir "$DIR/data" --verbose >"$LOG" 2>&1 &
PID=$!
WIN=$(xdotool search --sync --name "Squad Run" | head -1)
for _ in $(seq 1 600); do grep -q "ANIM = Touch" "$LOG" && break; sleep 0.05; done
grep -q "ANIM = Touch" "$LOG" || { echo "no touch prompt"; exit 3; }
while [ $# -ge 2 ]; do xdotool mousemove --window "$WIN" "$1" "$2" click 1; sleep 0.1; shift 2; done
wait $PID
)";

struct ClickCase {
  const char* name;
  const char* window;
  const char* clicks;
  bool starts;  // whether the clicks start play
};

class ScreenShapeEndToEnd : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ScreenShapeEndToEnd, ClicksReachTheGameExceptOnALandscapeWindowsBars) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  const ClickCase& c = GetParam();
  Engine::Testing::TempDir dir;
  dir.Write("play.sh", Script);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' bash " +
                              (dir.Path() / "play.sh").string() + " " + SQUADRUN_BINARY + " " + dir.Path().string() +
                              " " + c.window + " " + c.clicks + " > " + (dir.Path() / "script.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = Engine::Testing::ReadFileText(dir.Path() / "log.txt");
  ASSERT_EQ(status, 0) << Engine::Testing::ReadFileText(dir.Path() / "script.txt") << log;
  // Ran to its end in the game scene: 6 s of game time, or on a loaded machine a long last
  // frame past it.
  const std::string ran = "ran scene \"GameScene\" for ";
  const std::size_t at = log.find(ran);
  ASSERT_NE(at, std::string::npos) << log;
  const double seconds = std::strtod(log.c_str() + at + ran.size(), nullptr);
  EXPECT_GE(seconds, 6.0) << log;
  EXPECT_EQ(log.find("ANIM = Swipe") != std::string::npos, c.starts)
      << (c.starts ? "the click did not start play:\n" : "a click on a bar started play:\n") << log;
}

// 960 x 540 shows a 540 x 540 picture from x 210 to 750; 360 x 780 (a 9:19.5 phone) is all
// picture, where a 9:16 one would be 360 x 640 between bars of 70 above and below.
INSTANTIATE_TEST_SUITE_P(Window, ScreenShapeEndToEnd,
                         ::testing::Values(ClickCase{"LandscapeBarsStartNothing", "960x540",
                                                     "100 270 200 400 860 270 760 100", false},
                                           ClickCase{"LandscapePictureBesideTheBarStarts", "960x540", "215 270", true},
                                           ClickCase{"TallWindowTopEdgeStarts", "360x780", "180 20", true},
                                           ClickCase{"TallWindowBottomEdgeStarts", "360x780", "180 770", true}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::Shell
