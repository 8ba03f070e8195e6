// End to end under Xvfb with real X input: the bot steers stage 1 while the player presses
// Escape mid-stage (xdotool). The game's clock stands still for the second it is paused,
// Escape again resumes, the stage is cleared, and the best score is on the result screen and
// in the settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/render/texture.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

constexpr const char* Settings =
    R"({"floats": {}, "ints": {"Tutorial": 1, "Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1}})";

// The screenshot run plays a fixed number of frames as fast as it can, so a quiet machine plays
// the stage in about a second: Escape goes as soon as play has taken its first swipe. The
// pause uses some of the frames, so the run is long enough for the stage and a long pause.
constexpr const char* Script = R"(set -u
BIN=$1; DIR=$2; SHOT=$3
LOG=$DIR/log.txt
"$BIN" --autoplay --stages 1 --scene GameScene --stage 1 --window 360x640 --seconds 60 --screenshot "$SHOT" \
  --data-dir "$DIR/data" --verbose >"$LOG" 2>&1 &
PID=$!
wait_for() {
  for _ in $(seq 1 1200); do
    grep -q "$1" "$LOG" && return 0
    kill -0 $PID 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
WIN=$(xdotool search --sync --name "Squad Run" | head -1)
wait_for "swipe taken" || { echo "play did not start"; exit 3; }
xdotool windowfocus --sync "$WIN"
xdotool key Escape
wait_for "pause: play paused" || { echo "Escape did not pause"; exit 4; }
sleep 1
xdotool key Escape
wait_for "pause: play resumed" || { echo "Escape did not resume"; exit 5; }
wait_for "stage 1: " || { echo "the stage did not end"; exit 6; }
wait $PID
)";

TEST(PauseEndToEnd, EscapeHoldsTheGameClockThenTheStageIsClearedAndTheBestKept) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  Engine::Testing::TempDir dir;
  dir.Write("play.sh", Script);
  dir.Write("data/settings.json", Settings);
  std::filesystem::create_directories(SQUADRUN_SCREENSHOTS);
  const std::string shot = (std::filesystem::path(SQUADRUN_SCREENSHOTS) / "game-pause-then-clear.png").string();
  std::filesystem::remove(shot);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' bash " +
                              (dir.Path() / "play.sh").string() + " " + SQUADRUN_BINARY + " " + dir.Path().string() +
                              " " + shot + " > " + (dir.Path() / "script.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = Engine::Testing::ReadFileText(dir.Path() / "log.txt");
  ASSERT_EQ(status, 0) << Engine::Testing::ReadFileText(dir.Path() / "script.txt") << log;

  // A second of real time passes between the two lines; the game's own time does not.
  std::smatch paused, resumed;
  ASSERT_TRUE(std::regex_search(log, paused, std::regex("play paused at ([0-9.]+) s"))) << log;
  ASSERT_TRUE(std::regex_search(log, resumed, std::regex("play resumed at ([0-9.]+) s"))) << log;
  EXPECT_EQ(paused[1].str(), resumed[1].str()) << "the game's clock ran while paused";

  std::smatch cleared;
  ASSERT_TRUE(std::regex_search(log, cleared, std::regex("stage 1: (perfect|great), score ([0-9]+)"))) << log;
  const std::string score = cleared[2];
  const std::string settings = Engine::Testing::ReadFileText(dir.Path() / "data" / "settings.json");
  EXPECT_NE(settings.find("\"BestScore\": " + score), std::string::npos) << settings;

  // The clear screen stays up once the bot is done: its "NEW BEST!" badge (raspberry) sits
  // in the lower half, above the buttons.
  const auto picture = Engine::Texture::Load(shot);
  ASSERT_EQ(picture->Width(), 360);
  const auto& px = picture->Pixels();
  int badge = 0;
  for (int y = 640 / 2; y < 640; ++y) {
    for (int x = 0; x < 360; ++x) {
      const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 360 + x) * 4];
      if (p[0] > 150 && p[1] < 80 && p[2] > 90 && p[2] < 170) ++badge;
    }
  }
  EXPECT_GT(badge, 1500) << "no NEW BEST! on the result screen";
}

}  // namespace
}  // namespace App::Shell
