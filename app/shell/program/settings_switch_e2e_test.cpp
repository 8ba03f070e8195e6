// End to end under Xvfb: real X pointer input (xdotool) taps the settings screen's sound
// switch from a second start (the agreement accepted). A tap on the switch's middle turns the
// sound off, the next one on again; a tap on its knob does the same. After each tap the data
// folder's settings file must hold the new mute flag before the next tap is made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

// The reference canvas is 1080 x 1920 and the window 720 x 1280: window points are two
// thirds of canvas points, from the top-left. The switch spans x 467 to 627 at y 447; its
// knob's middle is at x 593 when on and 500 when off.
constexpr const char* Scenario = R"(set -u
"$GAME" --scene TitleScene --window 720x1280 --data-dir "$DATA" > "$LOG" 2>&1 &
game=$!
window=$(xdotool search --sync --name '^Squad Run$' | head -1)
tap() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1; sleep 0.06; xdotool mouseup 1; }
# Waits until the settings file holds the mute flag $1.
stored() {
  for _ in $(seq 1 80); do
    grep -q "\"MasterVolume.Mute\": $1" "$DATA/settings.json" 2>/dev/null && return 0
    kill -0 $game 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
for _ in $(seq 1 200); do grep -q "Initialized." "$LOG" && break; sleep 0.05; done
sleep 2.5                                                               # the title fades in
tap 630 90; sleep 1.2                                                   # the settings button
tap 547 447; stored 1 || { echo "a tap on the middle did not turn the sound off"; exit 3; }
sleep 0.4
tap 547 447; stored 0 || { echo "a tap on the middle did not turn the sound on"; exit 4; }
sleep 0.4
tap 593 447; stored 1 || { echo "a tap on the knob did not turn the sound off"; exit 5; }
sleep 0.4
tap 500 447; stored 0 || { echo "a tap on the knob did not turn the sound on"; exit 6; }
# Still running: nothing failed.
kill "$game" || exit 7
wait "$game"
exit 0
)";

TEST(SettingsSwitchEndToEnd, RealTapsOnTheSoundSwitchsMiddleAndKnobTurnTheSoundOffAndOn) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  Engine::Testing::TempDir dir;
  const auto data = dir.Path() / "data";
  dir.Write("data/settings.json", R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1}})");
  dir.Write("scenario.sh", Scenario);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 GAME=" + std::string(SQUADRUN_BINARY) +
                              " DATA=" + data.string() + " LOG=" + (dir.Path() / "log.txt").string() +
                              " xvfb-run -a -s '-screen 0 1280x1600x24' bash " + (dir.Path() / "scenario.sh").string() +
                              " > " + (dir.Path() / "script.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = Engine::Testing::ReadFileText(dir.Path() / "log.txt");
  ASSERT_EQ(status, 0) << Engine::Testing::ReadFileText(dir.Path() / "script.txt") << log;
  const std::string settings = Engine::Testing::ReadFileText(data / "settings.json");
  EXPECT_NE(settings.find("\"MasterVolume.Mute\": 0"), std::string::npos) << settings;
}

}  // namespace
}  // namespace App::Shell
