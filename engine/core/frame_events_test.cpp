// What a frame did, as the frame-time log names it: the runtime's own events (a load, the
// start after it, objects destroyed) in the frame they happen in, and the text of counts.
#include "engine/core/frame_events.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

class FrameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { FrameEvents::Clear(); }
  void TearDown() override { FrameEvents::Clear(); }
  Testing::TestRuntime env;
  Runtime& rt = env.runtime;
};

TEST_F(FrameEventsTest, TextListsEachEventOnceWithItsCountInAFixedOrder) {
  FrameEvents::Note(FrameEvent::Sound);
  FrameEvents::Note(FrameEvent::Glyph, 2);
  FrameEvents::Note(FrameEvent::Glyph);
  FrameEvents::Note(FrameEvent::Collect, 12);
  EXPECT_EQ(FrameEvents::Take(), "glyph:3 sound collect:12");
  EXPECT_EQ(FrameEvents::Take(), "");  // taken: the next frame starts from nothing
}

TEST_F(FrameEventsTest, FramesNameTheLoadTheStartAndTheObjectsDestroyed) {
  env.assets.Write("Scenes/Next.json", R"({"objects": [{"name": "a"}, {"name": "b"}]})");
  rt.RunFrames(1);
  EXPECT_EQ(FrameEvents::Take(), "");

  World::LoadScene("Next");
  rt.RunFrames(1);
  EXPECT_EQ(FrameEvents::Take(), "load");
  rt.RunFrames(1);
  EXPECT_EQ(FrameEvents::Take(), "start");

  SceneObject& parent = World::Create("parent");
  World::Create("child", &parent.GetNode());
  World::Create("other");
  rt.RunFrames(1);
  World::Destroy(parent);
  rt.RunFrames(1);
  EXPECT_EQ(FrameEvents::Take(), "destroy:2");
}

}  // namespace
}  // namespace Engine
