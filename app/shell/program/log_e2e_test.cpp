// End to end: the real program keeps its debug lines (the hand's prompts, the start-up
// hook's lines, the audio driver) to itself unless asked with --verbose; warnings and errors
// are printed either way.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

struct ProgramRun {
  int exitCode;
  std::string output;
};

// Each run starts from a settings file that cannot be read: one warning.
ProgramRun RunGameScene(const Engine::Testing::TempDir& dir, const std::string& extra) {
  dir.Write("data/settings.json", "{not json");
  const auto log = dir.Path() / "log.txt";
  const std::string command = std::string(SQUADRUN_BINARY) + " --headless --scene GameScene --seconds 2 --data-dir " +
                              (dir.Path() / "data").string() + " " + extra + " > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Engine::Testing::ReadFileText(log)};
}

TEST(LogEndToEnd, DebugLinesShowOnlyWithVerboseAndWarningsAlways) {
  Engine::Testing::TempDir dir;
  const char* debugLines[] = {"ANIM = Touch", "Run Initializer", "Initialized.", "audio: headless run"};

  const ProgramRun quiet = RunGameScene(dir, "");
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  for (const char* line : debugLines)
    EXPECT_EQ(quiet.output.find(line), std::string::npos) << line << "\n" << quiet.output;
  EXPECT_NE(quiet.output.find("warning: settings file "), std::string::npos) << quiet.output;
  EXPECT_NE(quiet.output.find("squadrun: ran scene \"GameScene\" headless"), std::string::npos) << quiet.output;

  const ProgramRun verbose = RunGameScene(dir, "--verbose");
  ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
  for (const char* line : debugLines)
    EXPECT_NE(verbose.output.find(line), std::string::npos) << line << "\n" << verbose.output;
  EXPECT_NE(verbose.output.find("warning: settings file "), std::string::npos);
}

}  // namespace
}  // namespace App::Shell
