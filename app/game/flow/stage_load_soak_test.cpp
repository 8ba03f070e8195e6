// The soak: the game scene loaded headless stage after stage, as the game reloads it for
// every stage and retry. What one load leaves behind would add up over a long session: the
// resident memory after the 10th load and after the last differ by less than 5 MB, and no
// error is logged. SQUADRUN_LONG_TESTS=1 (./dev test --long) makes it 1,000 loads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/in_game_tutorial.h"
#include "app/game/values/global_var.h"
#include "app/shell/boot/bootstrap.h"
#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/long_tests.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene {
namespace {

// Resident set size of this process in bytes, from /proc/self/statm.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

TEST(StageLoadSoak, ResidentMemoryStaysFlatAndNothingFails) {
  const int loads = Engine::Testing::LongTests() ? 1000 : 100;
  Engine::Testing::TestRuntime env{SQUADRUN_ASSETS};
  App::Bootstrap::InitializeApplication();
  Engine::Store::SetInt(Controllers::InGameTutorial::TutorialKey, 1);
  Engine::LogCapture log;
  long afterTenth = 0;
  for (int load = 1; load <= loads; ++load) {
    GlobalVar::StageNo = (load - 1) % GlobalVar::MaxStageNo + 1;
    env.runtime.LoadSceneNow(Controllers::GameSceneController::SceneName);
    env.runtime.RunFrames(30);  // the scene's first half second: set-up, fade-in, the squad at rest
    ASSERT_NE(Engine::World::FindFirst<Controllers::GameSceneController>(), nullptr) << "load " << load;
    if (load == 10) afterTenth = ResidentBytes();
  }
  const long growth = ResidentBytes() - afterTenth;
  std::printf("soak: %d stage loads, resident memory %+ld KiB from load 10 to load %d\n", loads, growth / 1024, loads);
#ifndef SQUADRUN_SANITIZED
  // (AddressSanitizer holds freed memory back in quarantine, so its resident size says nothing.)
  EXPECT_LT(growth, 5l << 20) << "resident memory grew by " << growth / 1024 << " KiB from load 10 to load " << loads;
#endif
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
  for (const auto& line : log.Lines()) {
    if (line.level == Engine::LogLevel::Error) ADD_FAILURE() << line.text;
  }
  GlobalVar::StageNo = 0;
  GlobalVar::Score = 0;
}

}  // namespace
}  // namespace App::GameScene
