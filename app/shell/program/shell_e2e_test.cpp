// End to end: the real program in a window under Xvfb, played with real X pointer input
// (xdotool) from a fresh data folder: boot, the title's agreement (both boxes and OK), the
// settings (sound off, on, closed by a tap outside), a tap to start. Each window is pressed
// once its log line says it takes input. SDL's disk audio driver
// records what the player would hear; the music is turned down in the data folder so that
// the clicks stand alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

// Start times in seconds of the sound bursts in 16-bit stereo at 44100 Hz: runs of loud
// 10 ms blocks, apart by at least 0.2 s of quiet.
std::vector<double> Bursts(const std::string& bytes) {
  constexpr int Rate = 44100, Channels = 2, Block = Rate / 100;
  const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
  const std::size_t frames = bytes.size() / (2 * Channels);
  std::vector<double> starts;
  double lastLoud = -1.0;
  for (std::size_t block = 0; (block + 1) * Block <= frames; ++block) {
    int peak = 0;
    for (std::size_t i = block * Block * Channels; i < (block + 1) * Block * Channels; ++i)
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if (peak < 2000) continue;
    const double t = static_cast<double>(block) / 100.0;
    if (lastLoud < 0.0 || t - lastLoud > 0.2) starts.push_back(t);
    lastLoud = t;
  }
  return starts;
}

// The reference canvas is 1080 x 1920 and the window 720 x 1280: points in the window are
// two thirds of canvas points, measured from the top-left.
constexpr const char* Scenario = R"sh(set -u
"$GAME" --verbose --window 720x1280 --data-dir "$DATA" > "$LOG" 2>&1 &
game=$!
window=$(xdotool search --sync --name '^Squad Run$' | head -1)
press() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1; sleep 0.06; xdotool mouseup 1; sleep "$3"; }
# Waits until the game has logged its N-th line matching the pattern (a window faded in and
# taking input, or closed), however slowly a loaded machine brings it there.
await() {
  for _ in $(seq 1200); do
    [ "$(grep -c -- "$1" "$LOG")" -ge "$2" ] && return 0
    kill -0 "$game" 2>/dev/null || exit 4
    sleep 0.1
  done
  echo "no $2 lines '$1' in the game's log" >&2; exit 5
}
await ': open for input' 1   # the agreement
press 360 613 0.8    # the terms box
press 360 720 0.8    # the privacy box
press 360 917 0.3    # OK
await ': closed' 1
press 630 90 0       # the settings button
await ': open for input' 2
sleep 0.5
press 493 447 0.8    # the sound switch off: its click is silent
press 600 447 0.8    # the sound switch on
press 360 1200 0.3   # outside the panel: closes the settings
await ': closed' 2
press 360 640 2.0    # tap to start
# Still running in the game scene: the scene loaded and nothing failed.
kill "$game" || exit 3
wait "$game"
exit 0
)sh";

TEST(ShellEndToEnd, AgreementSettingsAndStartByRealPointerInputWithAClickForEveryPressButTheMutedOne) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  Engine::Testing::TempDir dir;
  const auto data = dir.Path() / "data";
  dir.Write("data/settings.json", R"({"floats": {"MasterVolume.Bgm": 0}})");
  dir.Write("scenario.sh", Scenario);
  const auto audio = dir.Path() / "audio.raw";
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio.string() +
                              " GAME=" + SQUADRUN_BINARY + " DATA=" + data.string() +
                              " LOG=" + (dir.Path() / "log.txt").string() +
                              " xvfb-run -a -s '-screen 0 1280x1600x24' bash " + (dir.Path() / "scenario.sh").string();
  const int status = std::system(command.c_str());
  const std::string log = Engine::Testing::ReadFileText(dir.Path() / "log.txt");
  ASSERT_EQ(status, 0) << "the game ended before the scenario did:\n" << log;
  const std::string settings = Engine::Testing::ReadFileText(data / "settings.json");
  EXPECT_NE(settings.find("\"Confirmation.TermsOfService\": 1"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\"Confirmation.PrivacyPolicy\": 1"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\"MasterVolume.Mute\": 0"), std::string::npos) << settings;

  // Seven clicks for eight presses: the gap where the muted click would be is the longest.
  const std::vector<double> bursts = Bursts(Engine::Testing::ReadFileText(audio));
  ASSERT_GE(bursts.size(), 7u) << log;
  std::size_t widest = 0;
  for (std::size_t i = 1; i < 6; ++i) {
    if (bursts[i + 1] - bursts[i] > bursts[widest + 1] - bursts[widest]) widest = i;
  }
  EXPECT_EQ(widest, 3u) << "the settings button's click is followed by the silent one";
  EXPECT_GT(bursts[4] - bursts[3], 1.4);
}

TEST(ShellEndToEnd, TheAgreementShowsOnAFreshStartAndNotOnceAccepted) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Engine::Testing::TempDir dir;
  const auto shoot = [&](const std::string& name) {
    const auto shot = dir.Path() / (name + ".png");
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' ") +
                                SQUADRUN_BINARY + " --window 720x1280 --seconds 2 --screenshot " + shot.string() +
                                " --data-dir " + (dir.Path() / "data").string() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const auto picture = Engine::Texture::Load(shot.string());
    const std::uint8_t* centre = &picture->Pixels()[(640 * 720 + 360) * 4];
    // The agreement panel's paper colour, or the stage behind the title.
    return centre[0] > 240 && centre[1] > 240 && centre[2] > 230;
  };
  EXPECT_TRUE(shoot("fresh")) << "the agreement covers the title";
  dir.Write("data/settings.json", R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1}})");
  EXPECT_FALSE(shoot("accepted"));
}

}  // namespace
}  // namespace App::Shell
