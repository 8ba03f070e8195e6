// End to end under Xvfb: a window that the window system destroys (xdotool windowclose, as a
// crashed window manager or a session's end would) ends the program as a close does: exit 0,
// with what was set just before saved.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

// The title of a second start in a 360 x 640 window: the settings opened, the sound switched
// off, and the window destroyed a moment later.
constexpr const char* Scenario = R"sh(set -u
BIN=$1; DIR=$2
"$BIN" --window 360x640 --data-dir "$DIR/data" >"$DIR/log.txt" 2>&1 &
PID=$!
WIN=$(xdotool search --sync --name '^Squad Run$' | head -1)
sleep 4                                             # boot and title
xdotool mousemove --window "$WIN" 315 45 click 1   # the settings button
sleep 1.5
xdotool mousemove --window "$WIN" 246 223 click 1  # the sound switch off
sleep 0.1
xdotool windowclose "$WIN"
wait $PID
echo "exit $?"
)sh";

TEST(WindowCloseEndToEnd, AWindowDestroyedByTheWindowSystemEndsAsACloseWithTheSettingsSaved) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  Engine::Testing::TempDir dir;
  dir.Write("data/settings.json", R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1}})");
  dir.Write("close.sh", Scenario);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x1600x24' bash " +
                              (dir.Path() / "close.sh").string() + " " + SQUADRUN_BINARY + " " + dir.Path().string() +
                              " > " + (dir.Path() / "script.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string script = Engine::Testing::ReadFileText(dir.Path() / "script.txt");
  const std::string log = Engine::Testing::ReadFileText(dir.Path() / "log.txt");
  EXPECT_NE(script.find("exit 0"), std::string::npos) << script << log;
  EXPECT_EQ(log.find("X Error"), std::string::npos) << log;
  const std::string settings = Engine::Testing::ReadFileText(dir.Path() / "data" / "settings.json");
  EXPECT_NE(settings.find("\"MasterVolume.Mute\": 1"), std::string::npos) << settings;
}

}  // namespace
}  // namespace App::Shell
