/*
 * Runs the image, sprite, rectangle and node helpers on real engine components created in a test
 * world. Each test sets a known starting value, calls a helper and compares the whole colour, size
 * or position, so a change to a part the helper should leave alone fails too. The sprite test also
 * follows the colour into the material used for drawing.
 */
#include <gtest/gtest.h>

#include "base/extensions/extensions.h"
#include "engine/testing/test_runtime.h"

namespace Pavobase::Extensions {
namespace {

class WidgetExtensionsTest : public testing::Test {
 protected:
  // gtest builds a new fixture for each test, so every test gets its own runtime, made before its
  // body runs and destroyed after it.
  Engine::Testing::TestRuntime env;
};

TEST_F(WidgetExtensionsTest, ImageColoursChangeOnlyWhatTheyName) {
  const Rgba start{0.2f, 0.4f, 0.6f, 0.8f};
  struct Case {
    const char* what;
    // The image and raw image helpers share a signature apart from the component, so one row
    // drives both and holds them to the same result.
    void (*image)(Engine::Image&, float);
    void (*raw)(Engine::RawImage&, float);
    float value;
    Rgba expected;
  };
  const Case cases[] = {
      {"alpha", ImageExtension::ModifyAlpha, RawImageExtension::ModifyAlpha, 0.3f, {0.2f, 0.4f, 0.6f, 0.3f}},
      {"alpha 0", ImageExtension::ModifyAlpha, RawImageExtension::ModifyAlpha, 0.0f, {0.2f, 0.4f, 0.6f, 0.0f}},
      {"brightness",
       ImageExtension::ModifyBrightness,
       RawImageExtension::ModifyBrightness,
       0.5f,
       {0.5f, 0.5f, 0.5f, 0.8f}},
      {"brightness 1", ImageExtension::ModifyBrightness, RawImageExtension::ModifyBrightness, 1.0f, {1, 1, 1, 0.8f}},
  };
  auto& image = Engine::World::Create("Image").AddComponent<Engine::Image>();
  auto& raw = Engine::World::Create("Raw").AddComponent<Engine::RawImage>();
  for (const Case& c : cases) {
    // Both colours are reset for each row; otherwise the alpha 0 left by the second row would
    // reach the brightness rows, which expect the starting 0.8.
    image.SetColor(start);
    raw.SetColor(start);
    c.image(image, c.value);
    c.raw(raw, c.value);
    EXPECT_EQ(image.Color(), c.expected) << "image " << c.what;
    EXPECT_EQ(raw.Color(), c.expected) << "raw image " << c.what;
  }
}

TEST_F(WidgetExtensionsTest, SpriteAlphaReplacesOnlyTheAlphaOfWhatIsDrawn) {
  auto& sprite = Engine::World::Create("Sprite").AddComponent<Engine::SpriteRenderer>();
  sprite.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  // The sprite must begin opaque, or the transparency seen later would prove nothing about
  // ModifyAlpha.
  ASSERT_FALSE(sprite.SharedMaterial()->IsTransparent());
  SpriteExtension::ModifyAlpha(sprite, 0.25f);
  EXPECT_EQ(sprite.Color(), Rgba(0.2f, 0.4f, 0.6f, 0.25f));
  // The draw takes it: tinted, and blended now that it is see-through.
  EXPECT_EQ(sprite.SharedMaterial()->Color(), Rgba(0.2f, 0.4f, 0.6f, 0.25f));
  EXPECT_TRUE(sprite.SharedMaterial()->IsTransparent());
  // Going back to full alpha must also undo the blending, so the switch works in both directions.
  SpriteExtension::ModifyAlpha(sprite, 1.0f);
  EXPECT_FALSE(sprite.SharedMaterial()->IsTransparent());
}

TEST_F(WidgetExtensionsTest, RectNodeSizesReplaceOneAxisOfTheSizeDelta) {
  auto& rect = Engine::World::Create("Bar").AddComponent<Engine::RectNode>();
  rect.SetSizeDelta({100, 40});
  // A position other than zero, so that a resize which also moved the rectangle would show in the
  // last check.
  rect.SetAnchoredPosition({7, 8});
  RectNodeExtension::ModifyWidth(rect, 250);
  EXPECT_EQ(rect.SizeDelta(), Vec2(250, 40));
  // A negative height is stored as given, without clamping.
  RectNodeExtension::ModifyHeight(rect, -3);
  EXPECT_EQ(rect.SizeDelta(), Vec2(250, -3));
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(7, 8));
}

TEST_F(WidgetExtensionsTest, NodePositionsAndDistances) {
  Engine::Node& parent = Engine::World::Create("Parent").GetNode();
  parent.SetLocalPosition({10, 0, 0});
  // The offset and the scale make local and world positions differ, so a Distance that used local
  // positions would fail below.
  parent.SetLocalScale(Vec3(2.0f));
  Engine::Node& self = Engine::World::Create("Self", &parent).GetNode();
  self.SetLocalPosition({1, 2, 3});
  // Writing the x it already has must leave the whole position as it was.
  NodeExtension::ModifyLocalPositionX(self, 1);
  EXPECT_EQ(self.LocalPosition(), Vec3(1, 2, 3));
  NodeExtension::ModifyLocalPositionY(self, 0);
  EXPECT_EQ(self.LocalPosition(), Vec3(1, 0, 3));
  NodeExtension::ModifyLocalPositionX(self, -1);
  EXPECT_EQ(self.LocalPosition(), Vec3(-1, 0, 3));
  // The parent doubles the local (-1, 0, 3) to (-2, 0, 6) and adds its own (10, 0, 0).
  NodeExtension::ModifyLocalPositionY(self, 0);  // world (8, 0, 6)
  Engine::Node& other = Engine::World::Create("Other").GetNode();
  struct Case {
    Vec3 other;
    float distance;
  };
  // Seen from (8, 0, 6), the offsets are (0, 0, 0), (0, 3, 4), (3, 4, 0) and (-12, 0, -5), with
  // lengths 0, 5, 5 and 13.
  for (const Case& c : {Case{{8, 0, 6}, 0}, Case{{8, 3, 10}, 5}, Case{{11, 4, 6}, 5}, Case{{-4, 0, 1}, 13}}) {
    other.SetPosition(c.other);
    EXPECT_FLOAT_EQ(NodeExtension::Distance(self, other), c.distance)
        << c.other.x << ", " << c.other.y << ", " << c.other.z;
    EXPECT_FLOAT_EQ(NodeExtension::Distance(other, self), c.distance);
  }
}

}  // namespace
}  // namespace Pavobase::Extensions
