/*
 * Loads the real KitGallery scene in a test runtime and drives it by running frames, at 60 to the
 * second, and by scripted pointer input. The tests read results back through the gallery
 * component, the gauge and the text labels, which are found by object name, so renaming an object
 * in the scene breaks them. Tap positions are fixed screen points and depend on the scene's layout
 * in the same way.
 */
#include "kit/gallery/kit_gallery.h"

#include <gtest/gtest.h>

#include "engine/input/pointer_input.h"
#include "engine/render/particle_system.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/text.h"
#include "kit/numbers/number_culture.h"

namespace Pavobox::Gallery {
namespace {

// Returns the first match, or null when no text's owner has that name.
Engine::Text* Label(const char* name) {
  for (Engine::Text* text : Engine::World::FindAll<Engine::Text>()) {
    if (text->Owner().Name() == name) return text;
  }
  return nullptr;
}

TEST(KitGalleryTest, TheSceneCountsTheNumbersAndMovesTheGaugeStepByStep) {
  // The culture otherwise follows the device's locale, which could group 1234567 with something
  // other than commas.
  UserInterfaces::NumberCulture::SetCurrent(UserInterfaces::NumberCulture::Invariant());
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  env.runtime.LoadSceneNow("KitGallery");
  KitGallery* gallery = Engine::World::FindFirst<KitGallery>();
  ASSERT_NE(gallery, nullptr);
  auto* gauge = Engine::World::FindFirst<UserInterfaces::GaugeBar>();
  ASSERT_NE(gauge, nullptr);

  env.runtime.RunFrames(120);  // 2 s: the first step has had time to land
  EXPECT_EQ(gallery->Step(), 1);
  ASSERT_NE(Label("Grouped"), nullptr);
  EXPECT_EQ(Label("Grouped")->GetText(), "1,234,567");
  EXPECT_EQ(Label("Plain")->GetText(), "1234567");
  EXPECT_FLOAT_EQ(gauge->CurrentRatio(), 0.2f);
  EXPECT_EQ(Label("Ratio N2")->GetText(), "0.20");

  env.runtime.RunFrames(300);  // 7 s: the second and third steps, ratio 1 and the blend, have landed
  EXPECT_EQ(gallery->Step(), 3);
  EXPECT_EQ(gauge->Ratio(), 1.0f);
  EXPECT_EQ(gauge->BlendRatio(), 1.0f);
  EXPECT_EQ(Label("Ratio G2")->GetText(), "1");
}

TEST(KitGalleryTest, TheDialogButtonOpensADialogWhoseChoiceIsShownAndClosesIt) {
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  Engine::ScriptedPointer pointer;
  env.runtime.SetPointerSource(&pointer);
  env.runtime.LoadSceneNow("KitGallery");
  KitGallery* gallery = Engine::World::FindFirst<KitGallery>();
  // Press and release are both scripted before any frame runs; the 40 frames then let the scene
  // take them in and react.
  auto tap = [&](Vec2 at) {
    pointer.Press(at);
    pointer.Release(at);
    env.runtime.RunFrames(40);
  };
  env.runtime.RunFrames(30);
  tap({270, 850});  // "Open dialog"
  ASSERT_NE(gallery->OpenDialog(), nullptr);
  EXPECT_EQ(gallery->OpenDialog()->Title(), "Keep this run?");
  tap({330, 765});  // "Drop", on the dialog's panel
  EXPECT_EQ(Label("Result")->GetText(), "You chose Drop.");
  EXPECT_EQ(gallery->OpenDialog(), nullptr) << "the gallery closes it on a choice";
  tap({270, 850});
  tap({540, 300});  // outside the panel
  EXPECT_EQ(Label("Result")->GetText(), "Cancelled: you tapped outside.");
  EXPECT_EQ(gallery->OpenDialog(), nullptr);
}

TEST(KitGalleryTest, TapsAndDragsAnywhereEmitParticles) {
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  Engine::ScriptedPointer pointer;
  env.runtime.SetPointerSource(&pointer);
  env.runtime.LoadSceneNow("KitGallery");
  env.runtime.RunFrames(2);
  // 600 pixels in steps of 25: a drag particle every second frame, when 50 pixels from the last.
  pointer.Swipe({200, 200}, {800, 200}, 25);
  env.runtime.RunFrames(27);
  // The swipe makes 600 / 25 = 24 moves, and one particle for every second move gives 12. Systems
  // not named "Tap" all count as drag, so a further particle system in the scene would change that
  // sum.
  std::size_t tap = 0, drag = 0;
  for (auto* system : Engine::World::FindAll<Engine::ParticleSystem>()) {
    (system->Owner().Name() == "Tap" ? tap : drag) += system->Particles().size();
  }
  EXPECT_EQ(tap, 1u);
  EXPECT_EQ(drag, 12u);
}

}  // namespace
}  // namespace Pavobox::Gallery
