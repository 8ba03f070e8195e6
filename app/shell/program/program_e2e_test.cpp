// End to end: the real program's answers to what a hostile user or file hands it: file content
// that would steer the terminal, negative seeds, options that would change nothing, a window
// where none can be shown or of more pixels than the display draws.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

struct ProgramRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the program with the arguments (and a command before it, such as "env -u DISPLAY"),
// its standard output and error kept apart. "{data}" in the arguments is a fresh data folder.
ProgramRun RunProgram(std::string arguments, const std::string& before = "") {
  Engine::Testing::TempDir dir;
  const auto out = dir.Path() / "out.txt";
  const auto err = dir.Path() / "err.txt";
  if (const auto at = arguments.find("{data}"); at != std::string::npos) {
    arguments.replace(at, 6, (dir.Path() / "data").string());
  }
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + before + " " + SQUADRUN_BINARY + " " + arguments +
                              " > " + out.string() + " 2> " + err.string() + " < /dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Engine::Testing::ReadFileText(out),
          Engine::Testing::ReadFileText(err)};
}

// No byte that a terminal acts on (C0 controls but the line end, DEL, the C1 controls).
::testing::AssertionResult IsPlainTerminalText(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if ((c < 0x20 && c != '\n') || c == 0x7F || c1 || (c >= 0x80 && c < 0xA0 && (i == 0 || text[i - 1] != '\xC2'))) {
      return ::testing::AssertionFailure() << "byte " << +c << " at " << i << " of: " << text;
    }
  }
  return ::testing::AssertionSuccess();
}

const std::string TitleSequence = "\x1B]0;owned\x07";  // sets the terminal's title

TEST(TerminalEscapesEndToEnd, ATemplatesFieldNameReachesStandardErrorEscaped) {
  Engine::Testing::TempDir dir;
  nlohmann::json stage = nlohmann::json::parse(
      Engine::Testing::ReadFileText(std::filesystem::path(SQUADRUN_ASSETS) / "Prefabs/Stages/Stage1.json"));
  stage["components"][0]["_" + TitleSequence] = 1;
  dir.Write("Stage.json", stage.dump());
  const ProgramRun run = RunProgram("course --template " + (dir.Path() / "Stage.json").string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(IsPlainTerminalText(run.err));
  EXPECT_NE(run.err.find("field '_\\x1B]0;owned\\x07' is not a field"), std::string::npos) << run.err;
}

TEST(TerminalEscapesEndToEnd, ASettingsKeyReachesStandardErrorEscaped) {
  Engine::Testing::TempDir dir;
  dir.Write("data/settings.json", R"({"\u001b]0;owned\u0007": 1, "\u001b[2J\u009b": 2})");
  const ProgramRun run = RunProgram("--headless --seconds 0.1 --data-dir " + (dir.Path() / "data").string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(IsPlainTerminalText(run.err));
  EXPECT_NE(run.err.find("unknown key '\\x1B]0;owned\\x07'"), std::string::npos) << run.err;
}

TEST(SeedEndToEnd, ANegativeSeedIsRefusedOnTheCommandLineAndInATemplate) {
  const ProgramRun line = RunProgram("course --stage 1 --seed -7");
  EXPECT_EQ(line.exitCode, 2);
  EXPECT_EQ(line.out, "");
  EXPECT_NE(line.err.find("--seed takes a seed from 0 to 2147483647, not \"-7\""), std::string::npos) << line.err;

  Engine::Testing::TempDir dir;
  nlohmann::json stage = nlohmann::json::parse(
      Engine::Testing::ReadFileText(std::filesystem::path(SQUADRUN_ASSETS) / "Prefabs/Stages/Stage1.json"));
  stage["components"][0]["_seed"] = -1;
  dir.Write("Stage.json", stage.dump());
  const ProgramRun file = RunProgram("course --template " + (dir.Path() / "Stage.json").string());
  EXPECT_EQ(file.exitCode, 1);
  EXPECT_EQ(file.out, "");
  EXPECT_NE(file.err.find("field '_seed' must be 0 or more"), std::string::npos) << file.err;

  // The seed a course reports is the seed that gives it.
  const ProgramRun reported = RunProgram("course --stage 1");
  const int seed = nlohmann::json::parse(reported.out)["seed"].get<int>();
  EXPECT_EQ(RunProgram("course --stage 1 --seed " + std::to_string(seed)).out, reported.out);
}

// A file is named where it is: under the folder --assets gives, never as "assets/...".
TEST(AssetsFolderEndToEnd, ErrorsNameTheFileUnderTheGivenFolder) {
  Engine::Testing::TempDir dir;
  dir.Write("content/Prefabs/Stages/Stage1.json", "{");
  const std::string stage = (dir.Path() / "content/Prefabs/Stages/Stage1.json").string();
  const ProgramRun course = RunProgram("course --stage 1 --assets " + (dir.Path() / "content").string());
  EXPECT_EQ(course.exitCode, 1);
  EXPECT_NE(course.err.find(stage + ": not valid JSON"), std::string::npos) << course.err;
  EXPECT_EQ(course.err.find("assets/"), std::string::npos) << course.err;

  const ProgramRun game =
      RunProgram("--headless --seconds 0.1 --assets " + (dir.Path() / "content").string() + " --data-dir {data}");
  EXPECT_EQ(game.exitCode, 1);
  EXPECT_NE(game.err.find((dir.Path() / "content/Scenes/").string()), std::string::npos) << game.err;
  EXPECT_EQ(game.err.find("assets/"), std::string::npos) << game.err;
}

bool CanStartXServer() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Each option works in every mode it is taken in; where it cannot, the program says why and
// exits with 2 (the command line's own refusals are in command_line_test.cpp).
struct OptionCase {
  const char* name;
  std::string before;  // a command before the program's ("xvfb-run ...", "env -u DISPLAY")
  std::string arguments;
  int exitCode;
  std::string out;  // a piece of standard output, or empty
  std::string err;  // a piece of standard error, or empty
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionsEndToEnd : public testing::TestWithParam<OptionCase> {};

TEST_P(OptionsEndToEnd, WorkOrAreRefused) {
  const OptionCase& c = GetParam();
  if (c.before.find("xvfb-run") != std::string::npos && !CanStartXServer()) GTEST_SKIP() << "no xvfb-run";
  const ProgramRun run = RunProgram(c.arguments, c.before);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  if (!c.out.empty()) {
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
  }
  if (!c.err.empty()) {
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

const std::string Xvfb = "timeout 120 xvfb-run -a -s '-screen 0 1280x1600x24'";
const std::string NoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60";

INSTANTIATE_TEST_SUITE_P(
    Modes, OptionsEndToEnd,
    testing::Values(
        OptionCase{"SecondsStopAHeadlessAutoplay", "", "--headless --autoplay --seconds 5 --data-dir {data}", 0,
                   "autoplay: stopped after 300 frames (5.0 s of game time), 0 of 7 stages cleared", ""},
        OptionCase{"SkipSwapBeyondTheRun", "", "--headless --autoplay --stages 1 --skip-swap 60 --data-dir {data}", 2,
                   "stage 1: perfect",
                   "--skip-swap 60 left nothing out: the 1 stage(s) played had 0 swap(s) outside the tutorial"},
        OptionCase{"NoDisplayNoWindow", NoDisplay, "--seconds 1 --data-dir {data}", 1, "",
                   "no window can be shown: there is no display"},
        OptionCase{"NoDisplayNoScreenshotWindow", NoDisplay, "--seconds 1 --screenshot /dev/null --data-dir {data}", 1,
                   "", "no window can be shown"},
        OptionCase{"NoDisplayHeadless", NoDisplay, "--headless --seconds 1 --data-dir {data}", 0,
                   "ran scene \"BootScene\" headless for 60 frames", ""},
        OptionCase{"WindowBeyondTheDisplay", Xvfb, "--window 16384x16384 --seconds 1 --data-dir {data}", 2, "",
                   "--window 16384x16384: larger than the largest display, 1280x1600"},
        OptionCase{"WindowTallerThanTheDisplay", Xvfb, "--window 720x1601 --seconds 1 --data-dir {data}", 2, "",
                   "--window 720x1601: larger than the largest display, 1280x1600"},
        OptionCase{"WindowWithinTheDisplay", Xvfb, "--window 180x320 --seconds 1 --data-dir {data}", 0,
                   "ran scene \"BootScene\" for 1.0", ""}),
    Engine::Testing::CaseName{});

#ifndef SQUADRUN_SANITIZED
// The frame cap grows with --stages: 110 stages take about 235,000 frames, more than the hour
// of game time that once capped every run.
TEST(AutoplayCapEndToEnd, ManyStagesAreClearedWithinTheCap) {
  const ProgramRun run = RunProgram("--headless --autoplay --stages 110 --data-dir {data}");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("autoplay: 110 stages in 110 attempts"), std::string::npos) << run.out;
}
#endif

}  // namespace
}  // namespace App::Shell
