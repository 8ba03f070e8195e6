// End to end under Xvfb: a run recorded in a window from real X input (xdotool keys, clicks
// and a drag) replays headless to the state the window's run ended in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/input_recording.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

// Plays stage 2 in a 360 x 640 window for a while with keys, clicks and a swipe, closes the
// window, then replays the recording headless.
constexpr const char* Script = R"sh(set -u
BIN=$1; DIR=$2
"$BIN" --window 360x640 --data-dir "$DIR/data" --scene GameScene --stage 2 --record "$DIR/run.rec" \
  >"$DIR/record.txt" 2>&1 &
PID=$!
WIN=$(xdotool search --sync --name '^Squad Run$' | head -1)
xdotool mousemove --window "$WIN" 180 600 windowfocus --sync "$WIN"
sleep 1
xdotool key space
sleep 0.5
xdotool key Right
sleep 0.3
xdotool key a
sleep 0.3
xdotool mousemove --window "$WIN" 60 450 mousedown 1
for x in 90 120 150 180; do xdotool mousemove --window "$WIN" $x 450; sleep 0.02; done
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$WIN" 180 300 click 1
sleep 0.3
xdotool key d
sleep 1
xdotool windowclose "$WIN"
wait $PID || { echo "the recording run failed"; exit 3; }
"$BIN" --replay "$DIR/run.rec" --headless >"$DIR/replay.txt" 2>&1 || { echo "the replay failed"; exit 4; }
exit 0
)sh";

TEST(ReplayEndToEnd, ARunRecordedInAWindowReplaysHeadlessToTheSameState) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  Engine::Testing::TempDir dir;
  dir.Write("data/settings.json",
            R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1, "Tutorial": 1}})");
  dir.Write("play.sh", Script);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 timeout 200 xvfb-run -a -s '-screen 0 1280x1600x24' bash " +
                              (dir.Path() / "play.sh").string() + " " + SQUADRUN_BINARY + " " + dir.Path().string() +
                              " > " + (dir.Path() / "script.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string recorded = Engine::Testing::ReadFileText(dir.Path() / "record.txt");
  const std::string replayed = Engine::Testing::ReadFileText(dir.Path() / "replay.txt");
  ASSERT_EQ(status, 0) << Engine::Testing::ReadFileText(dir.Path() / "script.txt") << recorded << replayed;

  const Engine::InputRecording recording = Engine::InputRecording::Read(dir.Path() / "run.rec");
  ASSERT_TRUE(recording.EndFrame.has_value()) << recorded;
  EXPECT_EQ(recording.Scene, "GameScene");
  EXPECT_EQ(recording.Stage, 2);
  EXPECT_EQ(recording.Screen, Vec2(360.0f, 640.0f));
  // Four keys, a click and a drag of several moves.
  int keys = 0;
  for (const Engine::RecordedFrame& frame : recording.Frames) keys += frame.Sample.keysDown != 0;
  EXPECT_EQ(keys, 4) << Engine::Testing::ReadFileText(dir.Path() / "run.rec");
  EXPECT_GE(recording.Frames.size(), 8u);
  EXPECT_NE(recorded.find("state at the end: " + recording.EndState + "\n"), std::string::npos) << recorded;
  EXPECT_NE(replayed.find("state at the end as recorded: " + recording.EndState + "\n"), std::string::npos) << replayed;
}

}  // namespace
}  // namespace App::Shell
