#include "kit/fader/screen_fader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/asset_error.h"
#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Pavobox::UserInterfaces {
namespace {

constexpr float Span = 0.2f;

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

// A fade started at a level, in a first frame of a given length, and the level shown at its
// start and at the end of each frame until it ends: steps of a twelfth at 60 frames a second
// over the 0.2 s span.
struct FadeCase {
  const char* name;
  float startLevel;          // 1 folded, 0 unfolded, or set in between
  double firstFrameSeconds;  // the frame before the one the fade starts in
  bool fadeIn;               // toward 0, else toward 1
  std::vector<float> shown;  // the level at the start and after each frame
};

class ScreenFaderLevels : public ScreenFaderTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ScreenFaderLevels, StepsByTheFrameTimeOverTheSpanAndLandsOnItsTarget) {
  const FadeCase& c = GetParam();
  env.runtime.RunFrames(1);
  if (c.startLevel == 0.0f) ScreenFader::Unfold();
  if (c.startLevel != 0.0f && c.startLevel != 1.0f) fader().SetAlpha(c.startLevel);
  env.runtime.RunFrame(c.firstFrameSeconds);
  const std::vector<float> shown = Record(c.fadeIn ? ScreenFader::FadeIn() : ScreenFader::FadeOut());
  ASSERT_EQ(shown.size(), c.shown.size());
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], c.shown[i], 1e-5f) << "after frame " << i;
  EXPECT_EQ(shown.back(), c.fadeIn ? 0.0f : 1.0f) << "it lands exactly on its target";
  EXPECT_EQ(ScreenFader::IsFolded(), !c.fadeIn);
  EXPECT_EQ(ScreenFader::IsUnfold(), c.fadeIn);
  EXPECT_EQ(screen().Enabled(), !c.fadeIn) << "a clear screen draws nothing";
}

INSTANTIATE_TEST_SUITE_P(
    ScreenFader, ScreenFaderLevels,
    ::testing::Values(FadeCase{"InFromFoldedClearsOnTheThirteenthFrame",
                               1.0f,
                               1.0 / 60.0,
                               true,
                               {1.0f, 0.91667f, 0.83333f, 0.75f, 0.66667f, 0.58333f, 0.5f, 0.41667f, 0.33333f, 0.25f,
                                0.16667f, 0.08333f, 0.0f, 0.0f}},
                      FadeCase{"InFromHalfTakesHalfTheFrames",
                               0.5f,
                               1.0 / 60.0,
                               true,
                               {0.5f, 0.41667f, 0.33333f, 0.25f, 0.16667f, 0.08333f, 0.0f}},
                      // Twelve steps of a twelfth in single precision fall a hair short of 1: a thirteenth lands.
                      FadeCase{"OutFromUnfoldedEndsExactlyAtOne",
                               0.0f,
                               1.0 / 60.0,
                               false,
                               {0.0f, 0.08333f, 0.16667f, 0.25f, 0.33333f, 0.41667f, 0.5f, 0.58333f, 0.66667f, 0.75f,
                                0.83333f, 0.91667f, 1.0f, 1.0f}},
                      FadeCase{"AFirstFrameOfHalfTheSpanMakesStepsOfOneHalf", 1.0f, 0.1, true, {1.0f, 0.5f, 0.0f}},
                      FadeCase{"OutWhenFoldedEndsAtOnce", 1.0f, 1.0 / 60.0, false, {1.0f}},
                      FadeCase{"InWhenUnfoldedEndsAtOnce", 0.0f, 1.0 / 60.0, true, {0.0f}}),
    Engine::Testing::CaseName{});

TEST_F(ScreenFaderTest, AFadeOutShowsTheScreenAtOnceAndIsNotFoldedUntilItEnds) {
  env.runtime.RunFrames(1);
  ScreenFader::Unfold();
  EXPECT_FALSE(screen().Enabled());
  Engine::RoutineHandle handle = Engine::StartRoutine(owner, ScreenFader::FadeOut());
  EXPECT_TRUE(screen().Enabled());
  EXPECT_EQ(ShownAlpha(), 0.0f);
  for (int frames = 0; handle.IsRunning() && frames < 100; ++frames) {
    EXPECT_FALSE(ScreenFader::IsFolded()) << "frame " << frames;
    env.runtime.RunFrames(1);
  }
  EXPECT_TRUE(ScreenFader::IsFolded());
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
    Engine::Testing::TestRuntime inner;
    EXPECT_FALSE(ScreenFader::Exists()) << "the outer runtime's fader is not this runtime's";
    EXPECT_DEATH(ScreenFader::Instance(), "misuse of ScreenFader::Instance: ScreenFader::Create must run");
    std::ifstream game(std::string(SQUADRUN_ASSETS) + "/Prefabs/UI/Fader.json");
    inner.assets.Write("Prefabs/UI/Fader.json", std::string(std::istreambuf_iterator<char>(game), {}));
    ScreenFader& own = ScreenFader::Create("Prefabs/UI/Fader", Span);
    EXPECT_NE(&own, &outer);
    ScreenFader::Unfold();
    EXPECT_TRUE(ScreenFader::IsUnfold());
    EXPECT_EQ(&ScreenFader::Instance(), &own);
  }
  EXPECT_EQ(&ScreenFader::Instance(), &outer);
  EXPECT_TRUE(ScreenFader::IsFolded()) << "the inner runtime's Unfold reached the outer fader";
}

// Before Create: a build with checks stops at the first use, naming it; a release build logs
// each use and treats every fade as over.
TEST(ScreenFaderMissing, UsingTheFaderBeforeCreateIsMisuseThatNamesTheCall) {
  Engine::Testing::TestRuntime env;
  if constexpr (Engine::MisuseAborts) {
    EXPECT_DEATH(ScreenFader::Fold(), "misuse of ScreenFader::Fold: ScreenFader::Create must run");
    EXPECT_DEATH(ScreenFader::IsUnfold(), "misuse of ScreenFader::IsUnfold");
  } else {
    Engine::LogCapture log;
    ScreenFader::Fold();
    ScreenFader::Unfold();
    ScreenFader::SetFadeColor({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(ScreenFader::IsFolded());
    EXPECT_TRUE(ScreenFader::IsUnfold());
    Engine::SceneObject& owner = Engine::World::Create("owner");
    Engine::RoutineHandle fadeIn = Engine::StartRoutine(owner, ScreenFader::FadeIn());
    Engine::RoutineHandle fadeOut = Engine::StartRoutine(owner, ScreenFader::FadeOut());
    env.runtime.RunFrames(1);
    EXPECT_FALSE(fadeIn.IsRunning());
    EXPECT_FALSE(fadeOut.IsRunning());
    for (const char* call : {"Fold", "Unfold", "SetFadeColor", "IsFolded", "IsUnfold", "FadeIn", "FadeOut"}) {
      EXPECT_EQ(log.Count(Engine::LogLevel::Error, std::string("misuse of ScreenFader::") + call + ":"), 1) << call;
    }
    EXPECT_FALSE(ScreenFader::Exists());
  }
  EXPECT_DEATH(ScreenFader::Instance(), "misuse of ScreenFader::Instance: ScreenFader::Create must run");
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
