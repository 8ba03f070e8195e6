// The title's best-score line under the logo, over the shipped title scene.
#include "app/shell/title/best_score_label.h"

#include <gtest/gtest.h>

#include "app/game/values/best_score.h"
#include "app/shell/shell_testing.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/text.h"
#include "kit/numbers/number_culture.h"

namespace App::TitleScene::Controllers {
namespace {

using App::Shell::Testing::ShellScene;

class BestScoreLabelTest : public ::testing::Test {
 protected:
  // The culture is static state that decides the grouping mark, so it is pinned before the scene
  // loads; the expected "12,300" relies on it.
  BestScoreLabelTest() {
    Pavobox::UserInterfaces::NumberCulture::SetCurrent(Pavobox::UserInterfaces::NumberCulture::Invariant());
  }
  ShellScene scene;
};

TEST_F(BestScoreLabelTest, ShowsTheStoredBestUnderTheLogo) {
  // Stored before the load because the label reads the score only once, in Awake.
  Engine::Store::SetInt(GameScene::BestScore::Key, 12300);
  scene.Load("TitleScene");
  Engine::SceneObject& line = ShellScene::Find("Title Canvas/Best Score");
  EXPECT_TRUE(line.ActiveInHierarchy());
  EXPECT_EQ(ShellScene::Find("Best Score/Best Score Text").GetComponent<Engine::Text>()->GetText(), "BEST 12,300");
}

TEST_F(BestScoreLabelTest, HidesWhileNoScoreIsKept) {
  scene.Load("TitleScene");
  // The fresh data folder holds no score. Find also walks inactive objects, so it still reaches
  // the line after it has hidden itself.
  EXPECT_FALSE(ShellScene::Find("Title Canvas/Best Score").ActiveInHierarchy());
}

}  // namespace
}  // namespace App::TitleScene::Controllers
