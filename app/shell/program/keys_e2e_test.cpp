// End to end under Xvfb: the real program in a window, played with real X key presses
// (xdotool key). Two swaps by key 0.4 s apart both happen; on the title, the settings close
// with Escape (while they are open Enter starts nothing), and then Enter starts the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

// Shared by the scenarios: the program in a 360 x 640 window with the documents accepted and
// the tutorial done, its log, and waiting for a line of it.
constexpr const char* Prelude = R"sh(set -u
BIN=$1; DIR=$2; shift 2
LOG=$DIR/log.txt
"$BIN" --window 360x640 --verbose --data-dir "$DIR/data" "$@" >"$LOG" 2>&1 &
PID=$!
count() { grep -c "$1" "$LOG"; }
wait_for() { # pattern [count]
  for _ in $(seq 1 600); do
    [ "$(count "$1")" -ge "${2:-1}" ] && return 0
    kill -0 $PID 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
WIN=$(xdotool search --sync --name '^Squad Run$' | head -1)
# Keys go to the window that has the focus.
xdotool mousemove --window "$WIN" 180 600 windowfocus --sync "$WIN"
)sh";

constexpr const char* TwoSwaps = R"sh(
wait_for "ANIM = Touch" || { echo "no touch prompt"; exit 3; }
xdotool key space                                   # starts play
sleep 0.5
xdotool key Right
sleep 0.4
xdotool key Right
sleep 0.6
kill $PID; wait $PID
exit 0
)sh";

constexpr const char* SettingsEscape = R"sh(
sleep 4                                             # boot and title (slow on a loaded machine)
xdotool mousemove --window "$WIN" 315 45 click 1   # the settings button
sleep 1.5
xdotool key Return                                  # under the settings: starts nothing
sleep 1.0
[ "$(count "ANIM = Touch")" -eq 0 ] || { echo "Enter started the game under the settings"; exit 4; }
xdotool key Escape
sleep 1.5
xdotool key Return
wait_for "ANIM = Touch" || { echo "Enter did not start the game once the settings were closed"; exit 5; }
kill $PID; wait $PID
exit 0
)sh";

struct ScenarioRun {
  int status;
  std::string log;
  std::string script;
};

ScenarioRun RunScenario(const char* scenario, const std::string& arguments) {
  Engine::Testing::TempDir dir;
  dir.Write("data/settings.json",
            R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1, "Tutorial": 1}})");
  dir.Write("play.sh", std::string(Prelude) + scenario);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x1600x24' bash " +
                              (dir.Path() / "play.sh").string() + " " + SQUADRUN_BINARY + " " + dir.Path().string() +
                              " " + arguments + " > " + (dir.Path() / "script.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  return {status, Engine::Testing::ReadFileText(dir.Path() / "log.txt"),
          Engine::Testing::ReadFileText(dir.Path() / "script.txt")};
}

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

bool CanPlay() { return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0; }

TEST(KeysEndToEnd, TwoKeySwapsFourTenthsOfASecondApartBothHappen) {
  if (!CanPlay()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  const ScenarioRun run = RunScenario(TwoSwaps, "--scene GameScene --stage 1");
  ASSERT_EQ(run.status, 0) << run.script << run.log;
  // The first from the middle to the right. The second starts from the middle again or, when
  // the first cost runners at the obstacles, from another slot: how far play has come by then
  // depends on the machine's speed.
  const auto first = run.log.find("swipe taken: ");
  ASSERT_NE(first, std::string::npos) << run.log;
  EXPECT_EQ(run.log.compare(first, 24, "swipe taken: slot 1 to 0"), 0) << run.log;
  EXPECT_EQ(Count(run.log, "swipe taken: "), 2) << run.log;
  EXPECT_EQ(Count(run.log, "swipe dropped"), 0) << run.log;
}

TEST(KeysEndToEnd, EscapeClosesTheSettingsAndThenEnterStartsTheGame) {
  if (!CanPlay()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  const ScenarioRun run = RunScenario(SettingsEscape, "");
  ASSERT_EQ(run.status, 0) << run.script << run.log;
  EXPECT_EQ(Count(run.log, "ANIM = Touch"), 1) << run.log;
}

}  // namespace
}  // namespace App::Shell
