/*
 * Drives a dialog built from the kit's own prefab with taps and whole frames, and checks what it
 * reports and what it does to the input state. The fixture puts the prefab into the test's asset
 * folder, instantiates it under the canvas and records each result and cancel in selected and
 * cancels. Tests that tap first show the dialog and run frames until input is on again, because
 * taps before that are not seen. The stack in EventSystemManager outlives a test, so the fixture
 * empties it on both sides.
 */
#include "kit/dialog/pavo_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/sounds/sound_manager.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_test_support.h"
#include "kit/events/event_system_manager.h"

namespace Pavobox::UserInterfaces {
namespace {

using Result = PavoDialog::Result;
// On the 1080 x 1920 test screen the kit dialog's panel spans x 100..980, y 650..1270.
constexpr Vec2 PositiveButton{750, 765};
constexpr Vec2 NegativeButton{330, 765};
// Centred on the panel in x, but y 300 is 350 short of its edge at 650.
constexpr Vec2 Outside{540, 300};

class PavoDialogTest : public ::testing::Test {
 protected:
  PavoDialogTest() {
    EventSystemManager::Instance().ClearStates();
    // copy_file makes no folders, so the directory has to exist first; it also throws if the
    // target is already there.
    std::filesystem::create_directories(ui.env.assets.Path() / "Prefabs/UI");
    std::filesystem::copy_file(std::filesystem::path(SQUADRUN_ASSETS) / "Prefabs/UI/KitDialog.json",
                               ui.env.assets.Path() / "Prefabs/UI/KitDialog.json");
    Engine::SceneObject& object = Engine::Templates::Instantiate("Prefabs/UI/KitDialog", &ui.canvasObject.GetNode());
    dialog = object.GetComponent<PavoDialog>();
    // The raw pointer cannot tell that the dialog is gone; the Ref turns false, which the closing
    // tests check.
    handle = dialog;
    dialog->OnSelected().AddListener([this](Result r) { selected.push_back(r); });
    dialog->OnCancel().AddListener([this] { ++cancels; });
  }
  // The body runs before ui is torn down, so a pop made during that teardown meets an empty stack
  // and does nothing.
  ~PavoDialogTest() override { EventSystemManager::Instance().ClearStates(); }

  bool InputOn() { return Engine::EventSystem::Current().Enabled(); }
  // Shows the dialog and waits until it takes input.
  void ShowAndSettle() {
    dialog->Show();
    ui.env.runtime.RunFrames(30);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(InputOn());
  }
  // A tap, then enough frames for the next one to pass the buttons' limiter.
  void TapAndWait(Vec2 at) {
    ui.Tap(at);
    ui.env.runtime.RunFrames(20);
  }

  Engine::Testing::UiTestScene ui;
  PavoDialog* dialog = nullptr;
  Engine::Ref<PavoDialog> handle;
  std::vector<Result> selected;
  int cancels = 0;
};

TEST_F(PavoDialogTest, InputIsBlockedWhileItFadesInAndForAFifthOfASecondAfter) {
  ui.env.runtime.RunFrames(1);
  dialog->Show();
  auto* group = dialog->GetComponent<Engine::CanvasGroup>();
  EXPECT_FALSE(InputOn());
  ui.env.runtime.RunFrames(14);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "a quarter of a second: 15 steps of 4/60";
  EXPECT_LT(ui.env.runtime.Clock().now, 0.45);
  // 14 + 11 = 25 frames after Show is about 0.417 s, short of 0.45 s; the 3 frames below make it
  // 28, about 0.467 s, and past it.
  ui.env.runtime.RunFrames(11);
  EXPECT_FALSE(InputOn()) << "0.25 + 0.2 s have not passed";
  ui.env.runtime.RunFrames(3);
  EXPECT_TRUE(InputOn());
  // Taps while blocked were not seen: nothing was chosen.
  EXPECT_TRUE(selected.empty());
}

TEST_F(PavoDialogTest, ButtonsReportEachChoiceAndLeaveTheDialogOpen) {
  ShowAndSettle();
  TapAndWait(PositiveButton);
  TapAndWait(PositiveButton);
  TapAndWait(NegativeButton);
  TapAndWait(PositiveButton);
  EXPECT_EQ(selected, (std::vector<Result>{Result::Positive, Result::Positive, Result::Negative, Result::Positive}));
  EXPECT_TRUE(dialog->IsSelected());
  EXPECT_EQ(dialog->GetResult(), Result::Positive);
  EXPECT_TRUE(handle) << "the buttons do not close the dialog";
  EXPECT_EQ(cancels, 0);
}

TEST_F(PavoDialogTest, RepeatedCloseAndCancelPopTheInputStackOnce) {
  EventSystemManager& input = EventSystemManager::Instance();
  input.PushState(false);  // someone blocked input before the dialog
  ShowAndSettle();
  // The stack now holds true, saved by the test's push, and false, saved by Show. One pop gives
  // back false and leaves depth 1; the test's own pop then gives back true.
  EXPECT_EQ(input.Depth(), 2u);
  dialog->Close();
  EXPECT_FALSE(InputOn()) << "closing blocks input";
  dialog->Close();
  dialog->OnClickOutsize({});  // while closing: reported, but no second close
  // The two Close calls report no cancel of their own: the one counted comes from the outside
  // click.
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(selected, (std::vector<Result>{Result::Canceled}));
  ui.env.runtime.RunFrames(30);
  EXPECT_FALSE(handle) << "the dialog destroyed itself";
  EXPECT_EQ(input.Depth(), 1u) << "one pop for one Show";
  EXPECT_FALSE(InputOn()) << "the state the dialog found: blocked by the one before";
  input.PopState();
  EXPECT_TRUE(InputOn());
}

TEST_F(PavoDialogTest, ATouchOutsideCancelsOnlyWhenCancelable) {
  dialog->IsCancelable = false;
  ShowAndSettle();
  TapAndWait(Outside);
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(handle);
  // Read at the time of the touch, so changing it on an open dialog takes effect.
  dialog->IsCancelable = true;
  TapAndWait(Outside);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(selected, (std::vector<Result>{Result::Canceled}));
  ui.env.runtime.RunFrames(30);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(EventSystemManager::Instance().Depth(), 0u);
}

TEST_F(PavoDialogTest, ADialogGoneBeforeItClosedRestoresInputOnceAndACloseBeforeShowRestoresNothing) {
  ShowAndSettle();
  dialog->Close();
  Engine::World::Destroy(dialog->Owner());  // its scene goes while it fades out
  // The dialog can no longer finish its fade, so its destruction has to give the saved flag back.
  ui.env.runtime.RunFrames(2);
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(EventSystemManager::Instance().Depth(), 0u);

  Engine::SceneObject& other = Engine::Templates::Instantiate("Prefabs/UI/KitDialog", &ui.canvasObject.GetNode());
  // This saved flag belongs to someone else. A Close without a Show that popped anyway would take
  // it and leave depth 0.
  EventSystemManager::Instance().PushState(false);
  other.GetComponent<PavoDialog>()->Close();
  ui.env.runtime.RunFrames(30);
  EXPECT_EQ(EventSystemManager::Instance().Depth(), 1u) << "the dialog never saved a state";
}

TEST_F(PavoDialogTest, TitleCaptionsAndContentViews) {
  EXPECT_EQ(dialog->Title(), "Title");
  dialog->SetTitle("Quit the stage?");
  EXPECT_EQ(dialog->Title(), "Quit the stage?");
  dialog->SetPositiveText("Quit");
  dialog->SetNegativeText("Stay");
  std::vector<std::string> labels;
  for (Engine::Text* text : dialog->Owner().GetComponentsInChildren<Engine::Text>()) labels.push_back(text->GetText());
  EXPECT_EQ(labels, (std::vector<std::string>{"Quit the stage?", "Stay", "Quit"}));

  Engine::SceneObject& view = Engine::World::Create("Message");
  auto& rect = view.AddComponent<Engine::RectNode>();
  rect.SetSizeDelta({700, 320});
  view.GetNode().SetLocalPosition({5, 6, 0});
  dialog->AddContentView(view);
  Engine::SceneObject& content = view.GetNode().Parent()->Owner();
  EXPECT_EQ(content.Name(), "Content");
  EXPECT_EQ(view.GetNode().LocalPosition(), Vec3(5, 6, 0)) << "its local placement is kept";
  // The height of 320 comes from the view; the width is 800, not the view's 700.
  EXPECT_EQ(content.GetComponent<Engine::RectNode>()->SizeDelta(), Vec2(800, 320));

  Engine::LogCapture log;
  Engine::SceneObject& bare = Engine::World::Create("Bare");
  dialog->AddContentView(bare);
  EXPECT_EQ(bare.GetNode().Parent(), &content.GetNode()) << "attached all the same";
  EXPECT_TRUE(log.Contains("View has no RectTransform"));
  // With no rect there is no height to take, so the size set by the first view stays.
  EXPECT_EQ(content.GetComponent<Engine::RectNode>()->SizeDelta(), Vec2(800, 320));
}

TEST_F(PavoDialogTest, WithoutATitleLabelThereIsNoTitleAndSettingOneIsIgnored) {
  ui.env.assets.Write("Prefabs/Bare.json", R"({"name": "Bare", "components": [{"type": "CanvasGroup"},
      {"type": "PavoDialog", "_positive": {"ref": "Yes"}, "_negative": {"ref": "No"}}],
      "children": [{"name": "Yes", "components": [{"type": "Image"}, {"type": "PavoButton"}]},
                   {"name": "No", "components": [{"type": "Image"}, {"type": "PavoButton"}]}]})");
  auto* bare = Engine::Templates::Instantiate("Prefabs/Bare", &ui.canvasObject.GetNode()).GetComponent<PavoDialog>();
  bare->SetTitle("ignored");
  EXPECT_EQ(bare->Title(), std::nullopt);
}

TEST_F(PavoDialogTest, TheOpeningSoundPlaysAsAnEffectAtTheKindsVolumeAndNoneMeansSilence) {
  std::filesystem::create_directories(ui.env.assets.Path() / "Sounds");
  std::filesystem::copy_file(std::filesystem::path(SQUADRUN_ASSETS) / "Sounds/DM-CGS-01.wav",
                             ui.env.assets.Path() / "Sounds/DM-CGS-01.wav");
  Pavobase::Sounds::SoundManager& sounds = Pavobase::Sounds::SoundManager::Instance();
  ui.env.runtime.RunFrames(1);
  dialog->Show();
  EXPECT_FALSE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Se, "")) << "no opening sound: silent";

  std::ifstream in(ui.env.assets.Path() / "Prefabs/UI/KitDialog.json");
  std::string text(std::istreambuf_iterator<char>(in), {});
  const std::string silent = R"("_openSe": "")";
  // The search text must match the prefab's spelling to the character, spaces included: a failed
  // find gives npos, and replace then throws out_of_range.
  text.replace(text.find(silent), silent.size(), R"("_openSe": "DM-CGS-01")");
  ui.env.assets.Write("Prefabs/UI/LoudDialog.json", text);
  // Muted before Show, so the sound starts under the mute: it still counts as playing and only its
  // volume is 0.
  sounds.Mute(true);
  auto* loud =
      Engine::Templates::Instantiate("Prefabs/UI/LoudDialog", &ui.canvasObject.GetNode()).GetComponent<PavoDialog>();
  loud->Show();
  EXPECT_TRUE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Se, "DM-CGS-01"));
  bool heard = false;
  for (const auto& channel : sounds.GetChannels()) {
    if (channel->EntityId() == "DM-CGS-01") heard = heard || channel->Volume() > 0.0f;
  }
  EXPECT_FALSE(heard) << "muted: it plays at volume 0";
  // The manager is shared by the process, so a mute left on would reach later tests.
  sounds.Mute(false);
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
