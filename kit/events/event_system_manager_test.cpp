/*
 * Checks how saved input flags and the current event system work together. A push saves the flag
 * it finds and applies its own, an overwrite changes the live flag alone, and a pop puts the saved
 * one back. The manager is reached through a shared Instance, so the fixture empties its stack
 * before and after each test, while the runtime is made anew for each.
 */
#include "kit/events/event_system_manager.h"

#include <gtest/gtest.h>

#include "engine/testing/test_runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace Pavobox::UserInterfaces {
namespace {

class EventSystemManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { manager.ClearStates(); }
  // Runs before the fixture's members are destroyed, so the runtime still exists when the stack is
  // emptied.
  void TearDown() override { manager.ClearStates(); }
  bool InputOn() { return Engine::EventSystem::Current().Enabled(); }

  Engine::Testing::TestRuntime env;
  EventSystemManager& manager = EventSystemManager::Instance();
};

TEST_F(EventSystemManagerTest, NestedPushesRestoreInReverseOrder) {
  ASSERT_TRUE(InputOn());
  manager.PushState(false);
  manager.PushState(false);
  EXPECT_EQ(manager.Depth(), 2u);
  // The saved values are on, then off: this pop takes off, the next takes on.
  manager.PopState();
  EXPECT_FALSE(InputOn()) << "the first pop restores the second push's saved value, off";
  manager.PopState();
  EXPECT_TRUE(InputOn());
  manager.PopState();  // empty: the flag stays
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(manager.Depth(), 0u);
}

TEST_F(EventSystemManagerTest, OverwriteActsNowAndThePopStillRestoresTheSavedValue) {
  manager.PushState(false);
  manager.OverwriteState(true);
  EXPECT_TRUE(InputOn());
  // Turns the live flag off again, so that the on seen after the pop must come from the value
  // saved by the push.
  manager.OverwriteState(false);
  manager.PopState();
  EXPECT_TRUE(InputOn());
}

TEST_F(EventSystemManagerTest, ClearStatesLeavesInputBlockedAndLaterPopsDoNothing) {
  manager.PushState(false);
  manager.ClearStates();
  EXPECT_FALSE(InputOn());
  manager.PopState();
  EXPECT_FALSE(InputOn());
}

TEST_F(EventSystemManagerTest, APopAfterTheEventSystemWasReplacedAppliesToTheNewOne) {
  manager.PushState(false);
  Engine::EventSystem& old = Engine::EventSystem::Current();
  Engine::World::Destroy(old.Owner());
  env.runtime.RunFrames(1);
  manager.Notify({Pavobase::Navigators::Navigator::SceneChangeData::EventKind::BeforeSceneUnload, "Next"});
  Engine::EventSystem& fresh = Engine::EventSystem::Current();
  // Off beforehand, so that the final check passes only if the pop wrote to this object.
  fresh.SetEnabled(false);
  manager.PopState();
  EXPECT_TRUE(fresh.Enabled());
}

TEST_F(EventSystemManagerTest, APopWithNoEventSystemLeftTakesTheValueOffAndMakesNone) {
  manager.PushState(false);
  Engine::World::Destroy(Engine::EventSystem::Current().Owner());
  env.runtime.RunFrames(1);
  // As when a dialog goes with everything else while the engine shuts down.
  manager.PopState();
  EXPECT_EQ(manager.Depth(), 0u);
  // Asks for a pointer, which can be null; Current returns a reference.
  EXPECT_EQ(Engine::UiSystem::Current().PrimaryEventSystem(), nullptr);
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
