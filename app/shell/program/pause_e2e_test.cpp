// End to end under Xvfb with real X input: the bot steers stage 1 while the player presses
// Escape mid-stage (xdotool). The game's clock stands still for the second it is paused,
// Escape again resumes, the stage is cleared, and the best score is on the result screen and
// in the settings file. A second run in a window that shows its frames (a screenshot run
// shows none) has its window captured: the paused picture stands still for a second, and
// play moves before the pause and after the resume.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <unordered_set>
#include <vector>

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

// The same play in a window that shows every frame, paced in real time, its window captured
// (ImageMagick's import reads what the X server shows): once as play runs, then every 0.1 s
// from the pause line until the overlay has surely been drawn, once more a second after the
// last, and every 0.1 s after the resume line. Each series starts from its line in the log,
// and the checks look for the first capture that shows the menu (or no longer does), so a
// loaded machine that draws late only makes the run longer.
constexpr const char* WindowScript = R"(set -u
BIN=$1; DIR=$2
LOG=$DIR/log.txt
"$BIN" --autoplay --stages 1 --scene GameScene --stage 1 --window 360x640 \
  --data-dir "$DIR/data" --verbose >"$LOG" 2>&1 &
PID=$!
wait_for() {
  for _ in $(seq 1 2400); do
    grep -q "$1" "$LOG" && return 0
    kill -0 $PID 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
capture() { import -window "$WIN" "PNG32:$DIR/$1.png" || { echo "no capture $1"; exit 7; }; }
WIN=$(xdotool search --sync --name "Squad Run" | head -1)
wait_for "swipe taken" || { echo "play did not start"; exit 3; }
capture before
xdotool windowfocus --sync "$WIN"
xdotool key Escape
wait_for "pause: play paused" || { echo "Escape did not pause"; exit 4; }
for i in $(seq 1 10); do capture paused$i; sleep 0.1; done
sleep 1
capture still
xdotool key Escape
wait_for "pause: play resumed" || { echo "Escape did not resume"; exit 5; }
for i in $(seq 1 10); do capture resumed$i; sleep 0.1; done
wait_for "stage 1: " || { echo "the stage did not end"; exit 6; }
wait $PID
)";

using Picture = std::shared_ptr<Engine::Texture>;

// How many pixels of two pictures of one size differ.
int DifferingPixels(const Engine::Texture& a, const Engine::Texture& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return a.Width() * a.Height();
  const auto& pa = a.Pixels();
  const auto& pb = b.Pixels();
  int count = 0;
  for (std::size_t i = 0; i + 3 < pa.size(); i += 4) {
    if (pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2]) ++count;
  }
  return count;
}

// A still frame drawn again: a pixel or two on a texture's edge can come out a level apart
// from one frame to the next (Mesa's rasteriser here), where any movement of the scene changes
// thousands.
constexpr int StillPixels = 16;
constexpr int MovedPixels = 1000;

int DistinctColours(const Engine::Texture& picture) {
  std::unordered_set<std::uint32_t> colours;
  const auto& px = picture.Pixels();
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    colours.insert(px[i] | (px[i + 1] << 8) | (px[i + 2] << 16));
  }
  return static_cast<int>(colours.size());
}

// Pixels of the RESUME button's green (0.1, 0.62, 0.3): the pause menu is up.
int ResumeGreen(const Engine::Texture& picture) {
  const auto& px = picture.Pixels();
  int count = 0;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    if (std::abs(px[i] - 26) < 14 && std::abs(px[i + 1] - 158) < 14 && std::abs(px[i + 2] - 77) < 14) ++count;
  }
  return count;
}

TEST(PauseEndToEnd, ThePausedPictureStandsStillForASecondAndPlayMovesAroundIt) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                  "command -v import >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run, xdotool or ImageMagick's import is not installed";
  }
  Engine::Testing::TempDir dir;
  dir.Write("play.sh", WindowScript);
  dir.Write("data/settings.json", Settings);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' bash " +
                              (dir.Path() / "play.sh").string() + " " + SQUADRUN_BINARY + " " + dir.Path().string() +
                              " > " + (dir.Path() / "script.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = Engine::Testing::ReadFileText(dir.Path() / "log.txt");
  ASSERT_EQ(status, 0) << Engine::Testing::ReadFileText(dir.Path() / "script.txt") << log;
  const auto load = [&](const std::string& name) {
    return Engine::Texture::Load((dir.Path() / (name + ".png")).string());
  };
  std::vector<Picture> paused, resumed;
  for (int i = 1; i <= 10; ++i) {
    paused.push_back(load("paused" + std::to_string(i)));
    resumed.push_back(load("resumed" + std::to_string(i)));
  }
  const Picture before = load("before");
  const Picture still = load("still");
  ASSERT_EQ(still->Width(), 360);
  ASSERT_EQ(still->Height(), 640);

  // The stage's own greens come near the button's in a few hundred pixels at most.
  EXPECT_LT(ResumeGreen(*before), 1500) << "the pause menu showed before the pause";
  // The menu is drawn once the first capture that shows it is the next one too (a capture
  // may catch the window half redrawn); from there on, and a second after the last, the
  // picture stays as it is.
  std::size_t first = 0;
  while (first + 1 < paused.size() &&
         (ResumeGreen(*paused[first]) < 3000 || DifferingPixels(*paused[first], *paused[first + 1]) > StillPixels)) {
    ++first;
  }
  ASSERT_LT(first + 1, paused.size()) << "no two captures in the second after the pause showed the menu alike";
  EXPECT_GT(ResumeGreen(*still), 3000);
  for (std::size_t i = first; i < paused.size(); ++i) {
    EXPECT_LE(DifferingPixels(*paused[i], *still), StillPixels) << "the paused picture moved: capture " << i + 1;
  }
  // A picture of one colour would stand still whatever the game did.
  EXPECT_GT(DistinctColours(*still), 50) << "the window showed no picture";

  // After the resume line the menu is gone and play moves again.
  std::size_t playing = 0;
  while (playing < resumed.size() && ResumeGreen(*resumed[playing]) >= 1500) ++playing;
  ASSERT_LT(playing, resumed.size()) << "the pause menu stayed up after the resume";
  EXPECT_GT(DifferingPixels(*before, *resumed[playing]), MovedPixels)
      << "the picture after the resume is the one before the pause";
  EXPECT_GT(DifferingPixels(*resumed[playing], *resumed.back()), MovedPixels) << "play stood still after the resume";
  EXPECT_GT(DistinctColours(*resumed.back()), 50);

  std::smatch cleared;
  ASSERT_TRUE(std::regex_search(log, cleared, std::regex("stage 1: (perfect|great), score ([0-9]+)"))) << log;
  const std::string settings = Engine::Testing::ReadFileText(dir.Path() / "data" / "settings.json");
  EXPECT_NE(settings.find("\"BestScore\": " + cleared[2].str()), std::string::npos) << settings;
}

}  // namespace
}  // namespace App::Shell
