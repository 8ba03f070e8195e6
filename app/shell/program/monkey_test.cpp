// The monkey: random pointer and key input through the real pointer path, from the boot
// scene on, headless, with what must always hold checked after every frame: the score
// within 0 and its maximum, the stage within 1 and 7 once a game has started, at most one of
// each window, the fader's level within 0 and 1, no runner in two slots. The input is
// recorded as it goes (under <build>/monkey/), so a failure, or a crash, leaves a recording
// that `squadrun --replay FILE --headless` plays to the same frame; a passing run removes it.
// Four runs of 5,000 frames, 20,000 in all; SQUADRUN_LONG_TESTS=1 (./dev test --long) makes
// them 50,000 each, 200,000 in all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/game/flow/in_game_tutorial.h"
#include "app/game/values/global_var.h"
#include "app/shell/agreement/agreement_window.h"
#include "app/shell/agreement/common_text_window.h"
#include "app/shell/agreement/game_data.h"
#include "app/shell/boot/bootstrap.h"
#include "app/shell/program/program.h"
#include "app/shell/program/run_trace.h"
#include "app/shell/settings/setting_controller.h"
#include "engine/core/world.h"
#include "engine/input/input_recorder.h"
#include "engine/platform/url_opener.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/long_tests.h"
#include "engine/testing/monkey_pointer.h"
#include "kit/fader/screen_fader.h"

namespace App::Shell {
namespace {

using GameScene::GlobalVar;

// What is wrong with the frame just run, or "".
std::string Broken(const RunState& s, bool gameStarted) {
  if (s.Score < 0 || s.Score > GlobalVar::MaxScore)
    return fmt::format("score {} outside 0 to {}", s.Score, GlobalVar::MaxScore);
  if (gameStarted && (s.Stage < 1 || s.Stage > GlobalVar::MaxStageNo)) {
    return fmt::format("stage {} outside 1 to {} after a game started", s.Stage, GlobalVar::MaxStageNo);
  }
  const std::size_t agreements = Engine::World::FindAll<Agreements::AgreementWindow>().size();
  const std::size_t texts = Engine::World::FindAll<Agreements::CommonTextWindow>().size();
  const std::size_t settings = Engine::World::FindAll<Settings::SettingController>().size();
  if (agreements > 1 || texts > 1 || settings > 1) {
    return fmt::format("{} agreement, {} text and {} settings windows at once", agreements, texts, settings);
  }
  if (!(s.Fader >= 0.0f && s.Fader <= 1.0f)) return fmt::format("the fader's level is {}", s.Fader);
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      if (s.Slots[a] >= 0 && s.Slots[a] == s.Slots[b]) {
        return fmt::format("runner {} is in slots {} and {}", s.Slots[a], a, b);
      }
    }
  }
  return {};
}

struct MonkeyCase {
  const char* name;
  std::uint64_t seed;
  bool agreed;  // the documents accepted and the tutorial done before the run
  int stage;    // from the game scene at this stage; 0 from the boot scene
};

class Monkey : public testing::TestWithParam<MonkeyCase> {
 protected:
  void SetUp() override {
    // The settings' contact button would start a browser: it finds none at once.
    _opener = Engine::UrlOpener::SetLauncher(
        [](const std::string&, std::shared_ptr<Engine::UrlOpener::Opening> opening) { opening->Finish(false); });
  }
  void TearDown() override { Engine::UrlOpener::SetLauncher(std::move(_opener)); }

 private:
  Engine::UrlOpener::Launcher _opener;
};

TEST_P(Monkey, RandomInputKeepsEveryInvariantInEveryFrame) {
  const MonkeyCase& c = GetParam();
  const int frames = Engine::Testing::LongTests() ? 50000 : 5000;
  Engine::InputRecording beginning;
  beginning.Seed = static_cast<std::uint32_t>(c.seed);
  beginning.Screen = {720.0f, 1280.0f};
  beginning.Scene = c.stage == 0 ? Program::BootScene : Program::GameScene;
  beginning.Stage = c.stage;
  if (c.agreed) {
    beginning.Ints = {{Agreements::GameData::TermsOfServiceConfirmation, 1},
                      {Agreements::GameData::PrivacyPolicyConfirmation, 1},
                      {GameScene::Controllers::InGameTutorial::TutorialKey, 1}};
  }
  const auto folder = std::filesystem::path(SQUADRUN_BINARY).parent_path() / "monkey";
  std::filesystem::create_directories(folder);
  const auto path = folder / fmt::format("monkey-{}.rec", c.name);
  std::printf("monkey: %d frames, input recorded to %s\n", frames, path.c_str());

  // As a fresh process begins, when another test ran in this one before.
  GlobalVar::StageNo = 0;
  GlobalVar::Score = 0;
  auto runtime = Program::StartRun(beginning, SQUADRUN_ASSETS, true);
  if (!Pavobox::UserInterfaces::ScreenFader::Exists()) Bootstrap::InitializeApplication();
  Engine::Testing::MonkeyPointer monkey(c.seed, beginning.Screen);
  auto recorder = Engine::InputRecorder::Open(path, beginning);
  Engine::RecordingPointerSource source(monkey, *recorder);
  runtime->SetPointerSource(&source);
  runtime->LoadSceneNow(beginning.Scene);
  RunTrace trace;
  std::set<std::string> scenes;
  bool gameStarted = false;
  std::string problem;
  for (int i = 0; i < frames && problem.empty(); ++i) {
    runtime->RunFrame(1.0 / 60.0);
    trace.Sample();
    gameStarted = gameStarted || trace.Last().Stage != 0;
    scenes.insert(trace.Last().Scene);
    problem = Broken(trace.Last(), gameStarted);
  }
  runtime->SetPointerSource(nullptr);
  ASSERT_EQ(recorder->Close(source.Frames(), trace.Summary()), "");
  std::printf("monkey: %s\n", trace.Summary().c_str());
  if (!problem.empty()) {
    FAIL() << "frame " << trace.Last().Frame << ": " << problem << "\nThe input is recorded in " << path.string()
           << "; `squadrun --replay " << path.string() << " --headless` plays it to that frame.";
  }
  // The monkey got about: from the boot scene past the title into play, or from play out
  // to the title.
  EXPECT_TRUE(scenes.count("TitleScene") == 1 && scenes.count("GameScene") == 1)
      << "scenes visited: " << fmt::format("{}", fmt::join(scenes, ", "));
  std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Runs, Monkey,
                         testing::Values(MonkeyCase{"FreshSettings", 1, false, 0},
                                         MonkeyCase{"AgreedAndTaught", 2, true, 0},
                                         MonkeyCase{"FromStageFive", 3, true, 5},
                                         MonkeyCase{"FromStageSeven", 4, true, 7}),
                         Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::Shell
