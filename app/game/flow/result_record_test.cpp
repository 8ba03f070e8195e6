// The record on the result screens: the run's score, the best, "NEW BEST!" and the last
// stage's "ALL 7 STAGES CLEARED", over the shipped game scene.
#include "app/game/flow/result_record.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_over_state.h"
#include "app/game/flow/game_scene_testing.h"
#include "app/game/values/best_score.h"
#include "engine/testing/case_name.h"

namespace App::GameScene::Controllers {
namespace {

// One result screen to open and what it must read afterwards: the run's stage and score and the
// best stored beforehand, then the expected lines and flags.
struct ResultCase {
  const char* name;
  bool clear;  // else game over
  int stageNo;
  int storedBest;  // 0: none
  int score;
  const char* scoreLine;
  const char* bestLine;
  bool newBest;
  bool allCleared;
};

class ResultRecordTest : public Testing::GameSceneTest, public ::testing::WithParamInterface<ResultCase> {
 protected:
  ResultRecord& RecordOf(Engine::SceneObject& screen) {
    auto* record = screen.GetComponentInChildren<ResultRecord>(true);
    EXPECT_NE(record, nullptr);
    return *record;
  }
  // Searches inactive labels too, since the "New Best Text" object is looked up even in the cases
  // where it must be hidden. A missing name throws, which gtest reports as a failure naming the
  // line.
  static Engine::Text& TextAt(ResultRecord& record, const char* line) {
    for (auto* text : record.Owner().GetComponentsInChildren<Engine::Text>(true)) {
      if (text->Owner().Name() == line) return *text;
    }
    throw std::runtime_error(std::string("no line ") + line);
  }
};

TEST_P(ResultRecordTest, ShowsTheScoreAndTheBestAndKeepsANewBest) {
  const ResultCase& c = GetParam();
  // With no stored best the key is left unwritten, and the check below then expects Get() to give
  // 0.
  if (c.storedBest > 0) Engine::Store::SetInt(BestScore::Key, c.storedBest);
  GlobalVar::StageNo = c.stageNo;
  // A mid-run score that differs from every final one. In the FirstClearEver case 1000 already
  // beats the stored 0, so a best written during play would show up in the check below.
  GlobalVar::Score = 1000;
  StartPlay();
  env.runtime.RunFrames(30);
  EXPECT_EQ(BestScore::Get(), c.storedBest) << "nothing is recorded before a result screen opens";
  // The final score has to be in place before the state changes, because the result screen takes
  // its lines from it.
  GlobalVar::Score = c.score;
  Engine::SceneObject* screen = nullptr;
  if (c.clear) {
    Controller().ChangeState(std::make_unique<States::ClearState>(Controller()));
    screen = &Controller().Ui().ClearScreen();
  } else {
    Controller().ChangeState(std::make_unique<States::GameOverState>(Controller()));
    screen = &Controller().Ui().GameOverScreen();
  }
  // The screen opens some frames after the state change. ASSERT stops the case here if it never
  // does, as the lines below would read a screen that is not up.
  ASSERT_TRUE(RunUntil([&] { return screen->ActiveSelf(); }, 90));
  env.runtime.RunFrames(2);
  ResultRecord& record = RecordOf(*screen);
  EXPECT_EQ(TextAt(record, "Score").GetText(), c.scoreLine);
  EXPECT_EQ(TextAt(record, "Best").GetText(), c.bestLine);
  EXPECT_EQ(record.IsNewBest(), c.newBest);
  EXPECT_EQ(TextAt(record, "New Best Text").Owner().ActiveInHierarchy(), c.newBest);
  // The store keeps the larger value: 9000 against 12300 becomes 12300, while 50000 against 12300
  // stays.
  EXPECT_EQ(BestScore::Get(), std::max(c.storedBest, c.score));
  if (c.clear) {
    // Stays false both when no label has this text and when the label is there but hidden, so
    // either satisfies the earlier stages.
    bool shown = false;
    for (auto* text : screen->GetComponentsInChildren<Engine::Text>(true)) {
      if (text->GetText() == "ALL 7 STAGES CLEARED") shown = text->Owner().ActiveInHierarchy();
    }
    EXPECT_EQ(shown, c.allCleared);
  }
}

// GameOverAtTheBest pins the tie: 20100 against 20100 is not a new best. ClearOfTheLastStage
// scores below its stored best, so the all-cleared line must not depend on a record.
INSTANTIATE_TEST_SUITE_P(
    ResultRecord, ResultRecordTest,
    testing::Values(
        ResultCase{"ClearBeatsTheBest", true, 2, 9000, 12300, "SCORE 12,300", "BEST 12,300", true, false},
        ResultCase{"ClearBelowTheBest", true, 3, 50000, 12300, "SCORE 12,300", "BEST 50,000", false, false},
        ResultCase{"FirstClearEver", true, 1, 0, 7500, "SCORE 7,500", "BEST 7,500", true, false},
        ResultCase{"ClearOfTheLastStage", true, 7, 200000, 134900, "SCORE 134,900", "BEST 200,000", false, true},
        ResultCase{"GameOverBeatsTheBest", false, 4, 20000, 20100, "SCORE 20,100", "BEST 20,100", true, false},
        ResultCase{"GameOverAtTheBest", false, 4, 20100, 20100, "SCORE 20,100", "BEST 20,100", false, false}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene::Controllers
