// Exact replays: a mixed run (swaps, thrown runners, retries) recorded here through the real
// pointer path and replayed by the program, headless, ends in the same state on the same
// frame; in the sanitizer build the Release program replays it to that state too. A
// recording whose end was changed is told apart.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game/flow/in_game_tutorial.h"
#include "app/game/values/global_var.h"
#include "app/shell/agreement/game_data.h"
#include "app/shell/program/program.h"
#include "app/shell/program/run_trace.h"
#include "engine/input/input_recorder.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/monkey_pointer.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

struct Result {
  int status;
  std::string output;
};

Result Replay(const std::filesystem::path& recording, const std::string& program = SQUADRUN_BINARY) {
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 " + program + " --replay " + recording.string() + " --headless 2>&1";
  Result result{0, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A stage-2 game played by the monkey for a minute of game time, recorded to the path.
RunTrace RecordMixedRun(const std::filesystem::path& path) {
  Engine::InputRecording beginning;
  beginning.Seed = 11;
  beginning.Screen = {720.0f, 1280.0f};
  beginning.Scene = "GameScene";
  beginning.Stage = 2;
  beginning.Ints = {{Agreements::GameData::TermsOfServiceConfirmation, 1},
                    {Agreements::GameData::PrivacyPolicyConfirmation, 1},
                    {GameScene::Controllers::InGameTutorial::TutorialKey, 1}};
  auto runtime = Program::StartRun(beginning, SQUADRUN_ASSETS, true);
  Engine::Testing::MonkeyPointer monkey(11, beginning.Screen);
  auto recorder = Engine::InputRecorder::Open(path, beginning);
  Engine::RecordingPointerSource source(monkey, *recorder);
  runtime->SetPointerSource(&source);
  runtime->LoadSceneNow(beginning.Scene);
  RunTrace trace;
  for (int i = 0; i < 3600; ++i) {
    runtime->RunFrame(1.0 / 60.0);
    trace.Sample();
  }
  runtime->SetPointerSource(nullptr);
  EXPECT_EQ(recorder->Close(source.Frames(), trace.Summary()), "");
  return trace;
}

TEST(Replay, AMixedRunReplaysHeadlessToTheSameStateInEveryBuild) {
  Engine::Testing::TempDir dir;
  const auto path = dir.Path() / "mixed.rec";
  const RunTrace trace = RecordMixedRun(path);
  EXPECT_GT(trace.Swaps(), 0);
  EXPECT_GT(trace.Thrown(), 0);
  EXPECT_GT(trace.Retries(), 0);
  const Result replay = Replay(path);
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_NE(replay.output.find("replay: 3600 frames, state at the end as recorded: " + trace.Summary() + "\n"),
            std::string::npos)
      << replay.output;
#ifdef SQUADRUN_SANITIZED
  // The Release program beside this build (./dev test builds it first) replays what the
  // sanitizer build recorded to the same state.
  const auto release = std::filesystem::path(SQUADRUN_BINARY).parent_path().parent_path() / "release" / "squadrun";
  if (!std::filesystem::exists(release)) GTEST_SKIP() << "no Release program at " << release;
  const Result other = Replay(path, release.string());
  EXPECT_EQ(other.status, 0) << release << " (built from other sources than this build?)\n" << other.output;
  EXPECT_NE(other.output.find("state at the end as recorded: " + trace.Summary() + "\n"), std::string::npos)
      << other.output;
#endif
}

TEST(Replay, AnotherEndThanTheRecordedOneFailsNamingBoth) {
  Engine::Testing::TempDir dir;
  const auto path = dir.Path() / "mixed.rec";
  const RunTrace trace = RecordMixedRun(path);
  std::string text = Engine::Testing::ReadFileText(path);
  const std::string recorded = trace.Summary();
  const std::size_t at = text.rfind(recorded);
  ASSERT_NE(at, std::string::npos);
  const std::string changed = "frame 3600, scene GameScene, stage 2, score 1";
  text.replace(at, recorded.size(), changed);
  dir.Write("mixed.rec", text);
  const Result replay = Replay(path);
  EXPECT_EQ(replay.status, 1) << replay.output;
  EXPECT_EQ(replay.output.substr(replay.output.find("squadrun: replay")),
            "squadrun: replay of " + path.string() +
                ": the run ended in another state than the recorded one\n  recorded: " + changed +
                "\n  replayed: " + recorded + "\n");
}

}  // namespace
}  // namespace App::Shell
