// End to end: the real program's answers to what a hostile user or file hands it: file content
// that would steer the terminal and negative seeds.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

struct ProgramRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the program with the arguments (and environment assignments before it), its standard
// output and error kept apart.
ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "") {
  Engine::Testing::TempDir dir;
  const auto out = dir.Path() / "out.txt";
  const auto err = dir.Path() / "err.txt";
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + environment + " " + SQUADRUN_BINARY + " " + arguments +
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

}  // namespace
}  // namespace App::Shell
