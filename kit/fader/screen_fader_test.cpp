/*
 * Runs the fades frame by frame in a test runtime and compares the cover level, the image's
 * enabled flag and the alpha actually drawn. The three are checked apart because setting the level
 * does not repaint the image, while a fade writes both level and colour. Most tests share a
 * fixture whose fader starts folded; the last two build a bare runtime, since they need a fader
 * that was never made or a broken template. Exact frame counts rest on the span of 0.2 seconds and
 * on frames of 1/60 second.
 */
#include "kit/fader/screen_fader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/asset_error.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Pavobox::UserInterfaces {
namespace {

constexpr float Span = 0.2f;
constexpr float Step = (1.0f / 60.0f) / Span;  // 1/12 at 60 frames per second

// The game's fader template, made and folded as at start-up, before its first frame.
class ScreenFaderTest : public ::testing::Test {
 protected:
  // The runtime is a member, so it exists before this body runs and its asset folder can take the
  // files. The template must be written before Create, which instantiates it by path.
  ScreenFaderTest() {
    std::ifstream game(std::string(SQUADRUN_ASSETS) + "/Prefabs/UI/Fader.json");
    env.assets.Write("Prefabs/UI/Fader.json", std::string(std::istreambuf_iterator<char>(game), {}));
    env.assets.Write("Scenes/Empty.json", R"({"objects": []})");
    ScreenFader::Create("Prefabs/UI/Fader", Span);
    ScreenFader::Fold();
  }
  ScreenFader& fader() { return ScreenFader::Instance(); }
  Engine::Image& screen() { return fader().Screen(); }
  float ShownAlpha() { return screen().Color().a; }
  // Starts a fade and records the colour alpha drawn at the end of each frame until it ends.
  std::vector<float> Record(Engine::Routine fade, int maxFrames = 100) {
    Engine::RoutineHandle handle = Engine::StartRoutine(owner, std::move(fade));
    // The first entry is taken before any frame runs, so the list is one longer than the number of
    // frames the fade took.
    std::vector<float> shown{ShownAlpha()};
    // The limit keeps a fade that never ends from hanging the test.
    for (int i = 0; i < maxFrames && handle.IsRunning(); ++i) {
      env.runtime.RunFrames(1);
      shown.push_back(ShownAlpha());
    }
    return shown;
  }

  Engine::Testing::TestRuntime env;
  // Declared after the runtime, because members are initialised in order and the object is created
  // in that runtime's world.
  Engine::SceneObject& owner = Engine::World::Create("Scene");
};

TEST_F(ScreenFaderTest, TheFirstFrameIsFullyCoveredInTheTemplatesColour) {
  const Rgba before = screen().Color();
  // The first frame runs Start, which puts the level into the template's colour.
  env.runtime.RunFrames(1);
  EXPECT_TRUE(ScreenFader::IsFolded());
  EXPECT_FALSE(ScreenFader::IsUnfold());
  EXPECT_TRUE(screen().Enabled());
  EXPECT_FLOAT_EQ(ShownAlpha(), 1.0f);
  EXPECT_EQ(screen().Color().r, before.r);
  EXPECT_TRUE(fader().Owner().Persistent());
}

TEST_F(ScreenFaderTest, FadeInFromFoldedStepsByATwelfthAndClearsOnTheThirteenthFrame) {
  env.runtime.RunFrames(1);
  const std::vector<float> shown = Record(ScreenFader::FadeIn());
  ASSERT_EQ(shown.size(), 14u) << "the start and 13 frames";
  // Twelve steps of 1/12 leave a tiny rest above 0 in single precision, so entry 12 is still drawn
  // by the loop, and the exact 0 comes as entry 13.
  for (int i = 0; i < 13; ++i) EXPECT_NEAR(shown[i], 1.0f - i * Step, 1e-5f) << "frame " << i;
  EXPECT_EQ(shown.back(), 0.0f);
  EXPECT_TRUE(ScreenFader::IsUnfold());
  EXPECT_FALSE(screen().Enabled());
}

TEST_F(ScreenFaderTest, FadeInFromHalfTakesHalfTheFrames) {
  env.runtime.RunFrames(1);
  // This moves the level only; the drawn alpha follows when the fade starts, which is why the
  // first recorded value is already 0.5.
  fader().SetAlpha(0.5f);
  const std::vector<float> shown = Record(ScreenFader::FadeIn());
  EXPECT_NEAR(shown[0], 0.5f, 1e-6f);
  EXPECT_NEAR(shown[1], 0.5f - Step, 1e-5f);
  EXPECT_NEAR(shown[2], 0.5f - 2 * Step, 1e-5f);
  // The fade before it ended at 0, so this one crosses the whole range.
  const std::vector<float> full = Record(ScreenFader::FadeOut());
  ASSERT_EQ(full.size(), 14u);
  // Half the range is six steps, or seven if rounding leaves a rest, against 13 / 2 = 6.5 for the
  // full fade; hence the tolerance of one frame.
  EXPECT_NEAR(static_cast<double>(shown.size() - 1), (full.size() - 1) / 2.0, 1.0);
}

TEST_F(ScreenFaderTest, FadeOutFromUnfoldedEnablesTheImageAtZeroAndEndsExactlyAtOne) {
  env.runtime.RunFrames(1);
  ScreenFader::Unfold();
  EXPECT_FALSE(screen().Enabled());
  Engine::RoutineHandle handle = Engine::StartRoutine(owner, ScreenFader::FadeOut());
  // Starting a routine runs it up to its first wait, so the image is on and drawn at 0 before a
  // frame has passed.
  EXPECT_TRUE(screen().Enabled());
  EXPECT_EQ(ShownAlpha(), 0.0f);
  float previous = 0.0f;
  int frames = 0;
  while (handle.IsRunning() && frames < 100) {
    EXPECT_FALSE(ScreenFader::IsFolded());
    env.runtime.RunFrames(1);
    ++frames;
    // Strictly rising to the end: the last frame goes from just under 1 to exactly 1.
    EXPECT_GT(ShownAlpha(), previous);
    previous = ShownAlpha();
  }
  EXPECT_EQ(frames, 13) << "twelve steps of 1/12 in single precision fall a hair short of 1";
  EXPECT_EQ(ShownAlpha(), 1.0f);
  EXPECT_TRUE(ScreenFader::IsFolded());
}

TEST_F(ScreenFaderTest, AFirstFrameOfHalfTheSpanMakesStepsOfOneHalf) {
  env.runtime.RunFrames(1);
  Engine::RoutineHandle handle;
  std::vector<float> shown;
  // The step is taken from this frame's length when the fade starts: 0.1 / 0.2 = 0.5.
  env.runtime.RunFrame(0.1);  // the fade starts in a frame of 0.1 s
  handle = Engine::StartRoutine(owner, ScreenFader::FadeIn());
  shown.push_back(ShownAlpha());
  while (handle.IsRunning() && shown.size() < 10) {
    // These frames have the usual length, yet the step stays at one half.
    env.runtime.RunFrames(1);
    shown.push_back(ShownAlpha());
  }
  // Exact comparison works because 0.2 is precisely twice 0.1 in single precision, so the step has
  // no rounding error.
  EXPECT_EQ(shown, (std::vector<float>{1.0f, 0.5f, 0.0f}));
}

TEST_F(ScreenFaderTest, AFadeThatStartsAtItsTargetEndsAtOnce) {
  env.runtime.RunFrames(1);
  // The loop condition fails at once, so the routine finishes without waiting for a frame.
  EXPECT_FALSE(Engine::StartRoutine(owner, ScreenFader::FadeOut()).IsRunning());
  EXPECT_TRUE(ScreenFader::IsFolded());
  ScreenFader::Unfold();
  EXPECT_FALSE(Engine::StartRoutine(owner, ScreenFader::FadeIn()).IsRunning());
  EXPECT_FALSE(screen().Enabled());
}

TEST_F(ScreenFaderTest, SetFadeColorKeepsTheLevelAndAFadeRewritesTheColourItCaptured) {
  env.runtime.RunFrames(1);
  // The alpha of 0.25 is ignored; the level of 1 is drawn in its place.
  ScreenFader::SetFadeColor({1.0f, 0.0f, 0.0f, 0.25f});
  EXPECT_EQ(screen().Color(), (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));
  Engine::StartRoutine(owner, ScreenFader::FadeIn());
  // The fade has already captured red, so this blue lasts only until its next draw.
  ScreenFader::SetFadeColor({0.0f, 0.0f, 1.0f, 1.0f});
  env.runtime.RunFrames(1);
  EXPECT_EQ(screen().Color().r, 1.0f) << "the fade's captured red wins";
  EXPECT_EQ(screen().Color().b, 0.0f);
}

TEST_F(ScreenFaderTest, FoldAfterClearingShowsNothingUntilTheNextFadeStartsOpaque) {
  env.runtime.RunFrames(1);
  Record(ScreenFader::FadeIn());
  ScreenFader::Fold();
  EXPECT_TRUE(screen().Enabled());
  // The finished fade left the colour at alpha 0, and Fold changes the level and the enabled flag
  // but not the colour.
  EXPECT_EQ(ShownAlpha(), 0.0f);
  const std::vector<float> shown = Record(ScreenFader::FadeIn());
  EXPECT_EQ(shown[0], 1.0f);
}

TEST_F(ScreenFaderTest, TheFaderSurvivesASceneLoad) {
  env.runtime.LoadSceneNow("Empty");
  EXPECT_TRUE(ScreenFader::Exists());
  EXPECT_TRUE(ScreenFader::IsFolded());
}

// A runtime run inside another (a benchmark's game scene beside a test's) makes its own
// fader; the outer one's is found again once the inner runtime is gone.
TEST_F(ScreenFaderTest, FindsTheRunningRuntimesFader) {
  ScreenFader& outer = fader();
  {
    // From here to the end of the block this is the running runtime, so lookups no longer reach
    // the outer fader.
    Engine::Testing::TestRuntime inner;
    EXPECT_FALSE(ScreenFader::Exists()) << "the outer runtime's fader is not this runtime's";
    EXPECT_THROW(ScreenFader::Instance(), std::logic_error);
    std::ifstream game(std::string(SQUADRUN_ASSETS) + "/Prefabs/UI/Fader.json");
    // The inner runtime has its own assets, so the template has to be written again.
    inner.assets.Write("Prefabs/UI/Fader.json", std::string(std::istreambuf_iterator<char>(game), {}));
    ScreenFader& own = ScreenFader::Create("Prefabs/UI/Fader", Span);
    EXPECT_NE(&own, &outer);
    ScreenFader::Unfold();
    EXPECT_TRUE(ScreenFader::IsUnfold());
    EXPECT_EQ(&ScreenFader::Instance(), &own);
  }
  EXPECT_EQ(&ScreenFader::Instance(), &outer);
  // The inner fader was unfolded, so a level still at 1 shows that the two do not share it.
  EXPECT_TRUE(ScreenFader::IsFolded()) << "the inner runtime's Unfold reached the outer fader";
}

// Uses no fixture, because the fixture's constructor makes a fader.
TEST(ScreenFaderMissing, UsingTheFaderBeforeCreateSaysSo) {
  Engine::Testing::TestRuntime env;
  try {
    ScreenFader::Fold();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Create"), std::string::npos) << e.what();
  }
}

TEST(ScreenFaderTemplate, AFaderWithoutItsScreenNamesTheFileObjectAndField) {
  Engine::Testing::TestRuntime env;
  // The component is there but names no image, so the error comes from reading its fields and not
  // from the search for the component.
  env.assets.Write("Prefabs/UI/Fader.json", R"({"components": [{"type": "ScreenFader"}]})");
  try {
    ScreenFader::Create("Prefabs/UI/Fader", Span);
    FAIL() << "no error";
  } catch (const Engine::AssetError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Prefabs/UI/Fader.json"), std::string::npos) << message;
    EXPECT_NE(message.find("_screen"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
