/*
 * Tests the interface's way from canvases to pixels in two stages. UiFrameTest gathers a test
 * scene into a UiFrame and checks batches, order, colours and clips as plain data, without a GPU.
 * UiGlTest renders the scene with the GL renderer, reads single pixels back from a screenshot and
 * checks the upload counters of the last draw; it is skipped where there is no context. Expected
 * values follow from the layout, with positions counted from the bottom-left corner.
 */
#include "engine/ui/ui_render_pass.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/testing/gl_test_window.h"

#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ttf_library.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_test_support.h"

namespace Engine {
namespace {

std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Texture::Create(2, 2, {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255});
}

// Each call to Gather refills the same frame, so a reference from an earlier call shows the new
// contents.
class UiFrameTest : public ::testing::Test {
 protected:
  const UiFrame& Gather() {
    frame.Gather();
    return frame;
  }
  Testing::UiTestScene ui;
  UiFrame frame;
};

TEST_F(UiFrameTest, TheRenderSystemAddsThePassWhileACanvasIsActive) {
  RenderSystem& rendering = RenderSystem::Current();
  // The scene's canvas is enough for a pass to be added; it has no graphic yet.
  EXPECT_EQ(rendering.Gather().UiPasses.size(), 1u);
  ui.canvas.SetEnabled(false);
  EXPECT_TRUE(rendering.Gather().UiPasses.empty());
  ui.canvas.SetEnabled(true);
  // The canvas is enabled again first, so what removes the pass here is the inactive object alone.
  ui.canvasObject.SetActive(false);
  EXPECT_TRUE(rendering.Gather().UiPasses.empty());
  ui.canvasObject.SetActive(true);
  ui.AddImage("Panel", UiRect::FromPositionSize({0, 0}, {10, 10}));
  ui.env.runtime.RunFrames(1);
  EXPECT_EQ(rendering.Renderer().LastFrame().UiPasses, 1) << "counted by the null renderer";
  const auto& pass = static_cast<const UiRenderPass&>(*rendering.Gather().UiPasses[0]);
  EXPECT_EQ(pass.Frame().Graphics, 1);
}

// A and B share the plain white batch with 2 * 6 = 12 vertices, C and D the sprite's batch from
// vertex 12 on. E has the same texture as A but does not follow it directly, so it opens a third
// batch.
TEST_F(UiFrameTest, ConsecutiveGraphicsWithOneTextureShareABatch) {
  const auto sprite = Solid(255, 0, 0);
  ui.AddImage("A", UiRect::FromPositionSize({0, 0}, {10, 10}));
  ui.AddImage("B", UiRect::FromPositionSize({20, 0}, {10, 10}));
  ui.AddImage("C", UiRect::FromPositionSize({40, 0}, {10, 10})).SetSprite(sprite);
  ui.AddImage("D", UiRect::FromPositionSize({60, 0}, {10, 10})).SetSprite(sprite);
  ui.AddImage("E", UiRect::FromPositionSize({80, 0}, {10, 10}));
  Gather();
  ASSERT_EQ(frame.Batches.size(), 3u);
  EXPECT_EQ(frame.Batches[0].Count, 12);
  EXPECT_EQ(frame.Batches[1].Texture.Image, sprite);
  EXPECT_EQ(frame.Batches[1].First, 12);
  EXPECT_EQ(frame.Batches[1].Count, 12);
  EXPECT_EQ(frame.Batches[2].Count, 6);
  EXPECT_EQ(frame.Graphics, 5);
}

// Top is filled first yet drawn last because of its sort order 5. Child is added after Second but
// drawn before it, since a subtree is finished before the next sibling; its x is 100 within a
// parent at 100, hence 200.
TEST_F(UiFrameTest, CanvasesDrawBySortOrderEachInHierarchyOrder) {
  SceneObject& top = World::Create("Top");
  top.AddComponent<Canvas>().SetSortOrder(5);
  ui.AddImage("OnTop", UiRect::FromPositionSize({500, 0}, {10, 10}), &top);
  SceneObject& parent = ui.AddImage("Parent", UiRect::FromPositionSize({100, 0}, {10, 10})).Owner();
  ui.AddImage("Second", UiRect::FromPositionSize({300, 0}, {10, 10}));
  ui.AddImage("Child", UiRect::FromPositionSize({100, 0}, {10, 10}), &parent);
  Gather();
  ASSERT_EQ(frame.Vertices.size(), 24u);
  const float order[] = {100, 200, 300, 500};  // parent, its child, its sibling, the other canvas
  // Every sixth vertex is the bottom-left corner of a quad, so its x tells which image was drawn
  // there.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frame.Vertices[i * 6].Position.x, order[i]) << i;
  EXPECT_EQ(frame.Canvases, 2);
}

TEST_F(UiFrameTest, GroupAlphaAndTintMultiplyAndInvisibleGraphicsAreLeftOut) {
  SceneObject& outer = ui.Box("Outer", UiRect::FromPositionSize({0, 0}, {1000, 1000}));
  CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
  outerGroup.SetAlpha(0.5f);
  SceneObject& inner = ui.Box("Inner", UiRect::FromPositionSize({0, 0}, {1000, 1000}), &outer);
  inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Image& image = ui.AddImage("Image", UiRect::FromPositionSize({0, 0}, {10, 10}), &inner, {1, 1, 1, 0.8f});
  image.SetTint({0.5f, 1, 1, 1});
  // Alpha is 0.8 * 0.5 * 0.5 = 0.2 and red is 1 * 0.5. Halving is exact in floating point, so the
  // colours can be compared for equality.
  EXPECT_EQ(Gather().Vertices[0].Color, Rgba(0.5f, 1, 1, 0.2f));
  outerGroup.SetAlpha(0.0f);
  EXPECT_EQ(Gather().Graphics, 0);
  // Back to full alpha, so that the inactive object alone explains the empty frame below.
  outerGroup.SetAlpha(1.0f);
  inner.SetActive(false);
  EXPECT_EQ(Gather().Graphics, 0) << "an inactive object hides its subtree";
}

// Inside covers 150 to 450 on screen and overlaps the mask's 100 to 300, so it is kept with the
// mask as its clip. Beyond starts at 600 and is dropped. Unmasked has the same texture but no
// clip, which is enough to start a second batch.
TEST_F(UiFrameTest, MasksClipTheirSubtree) {
  SceneObject& view = ui.Box("View", UiRect::FromPositionSize({100, 100}, {200, 200}));
  view.AddComponent<RectMask>();
  ui.AddImage("Inside", UiRect::FromPositionSize({50, 50}, {300, 300}), &view);
  ui.AddImage("Beyond", UiRect::FromPositionSize({500, 500}, {10, 10}), &view);
  ui.AddImage("Unmasked", UiRect::FromPositionSize({0, 0}, {10, 10}));
  Gather();
  ASSERT_EQ(frame.Batches.size(), 2u);
  ASSERT_TRUE(frame.Batches[0].Clip.has_value());
  EXPECT_EQ(*frame.Batches[0].Clip, (UiRect{{100, 100}, {300, 300}}));
  EXPECT_EQ(frame.Batches[0].Count, 6) << "the image wholly outside the mask is left out";
  EXPECT_FALSE(frame.Batches[1].Clip.has_value());
}

// Draws canvases into a hidden window and reads the pixels back through a screenshot. The
// window (shared with the GL renderer's tests) and renderer stay until the process ends.
class UiGlTest : public ::testing::Test {
 protected:
  // A null renderer comes with the reason in skipReason, which SetUp then reports for each test.
  static void SetUpTestSuite() { renderer = Testing::TestGlRenderer(skipReason); }

  void SetUp() override {
    if (renderer == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context here: " << skipReason;
    RenderSystem::Settings().Fog = false;
    RenderSystem::Settings().FogColor = {0, 0, 1, 1};  // the clear colour
  }

  // Renders one new frame and returns it as a texture, so the pass's LastDraw afterwards describes
  // that frame. The file carries the test's name, which keeps different tests from overwriting
  // each other's picture, and is removed once loaded.
  std::shared_ptr<Texture> Shoot() {
    renderer->Render(RenderSystem::Current().Gather(), RenderTarget{64, 64, Viewport{0, 0, 64, 64}});
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = (std::filesystem::temp_directory_path() / ("squadrun_ui_" + name + ".png")).string();
    renderer->Screenshot(path);
    auto shot = Texture::Load(path);
    std::filesystem::remove(path);
    return shot;
  }

  // The pixel at (x, y) from the bottom-left corner.
  static Rgba At(const Texture& t, int x, int y) {
    // The texture keeps its top row first, so y is turned round: in a 64 x 64 shot (0, 0) is read
    // from row 63, at byte 63 * 64 * 4 = 16128.
    const std::uint8_t* p = &t.Pixels()[(static_cast<std::size_t>(t.Height() - 1 - y) * t.Width() + x) * 4];
    return Math::FromBytes(p[0], p[1], p[2], p[3]);
  }
  // Compares red, green and blue but not alpha. The tolerance is about five steps of 255, room for
  // rounding such as 0.5 stored as 128, which reads back as 0.502.
  static void ExpectColor(const Rgba& actual, const Rgba& expected, const char* where) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 0.02f) << where << ", channel " << i;
  }

  static inline GlRenderer* renderer = nullptr;
  static inline std::string skipReason;
  // As large as the target in Shoot, so a position in the scene is the pixel of the same number.
  Testing::UiTestScene ui{{64, 64}};
};

TEST_F(UiGlTest, DrawsImagesBlendedAndClippedOverThePicture) {
  ui.AddImage("Red", UiRect::FromPositionSize({0, 0}, {32, 32})).SetSprite(Solid(255, 0, 0));
  SceneObject& faded = ui.Box("Faded", UiRect::FromPositionSize({32, 0}, {32, 32}));
  faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  ui.AddImage("Green", UiRect::FromPositionSize({0, 0}, {32, 32}), &faded, {0, 1, 0, 1});
  // The mask is 16 wide and the image in it 32, so x = 8 shows white while x = 24 lies within the
  // image but outside the mask.
  SceneObject& mask = ui.Box("Mask", UiRect::FromPositionSize({0, 32}, {16, 32}));
  mask.AddComponent<RectMask>();
  ui.AddImage("White", UiRect::FromPositionSize({0, 0}, {32, 32}), &mask);
  const auto shot = Shoot();
  ExpectColor(At(*shot, 16, 16), {1, 0, 0, 1}, "the sprite");
  ExpectColor(At(*shot, 48, 16), {0, 0.5f, 0.5f, 1}, "half green over the blue picture");
  ExpectColor(At(*shot, 8, 48), {1, 1, 1, 1}, "inside the mask");
  ExpectColor(At(*shot, 24, 48), {0, 0, 1, 1}, "clipped away");
  ExpectColor(At(*shot, 48, 48), {0, 0, 1, 1}, "nothing drawn");
}

TEST_F(UiGlTest, DrawsTextAndUploadsTexturesOnce) {
  if (TtfLibrary::Get() == nullptr) GTEST_SKIP() << "SDL2_ttf does not start here";
  ui.AddImage("Red", UiRect::FromPositionSize({0, 0}, {32, 64})).SetSprite(Solid(255, 0, 0));
  Text& text = ui.Box("Label", UiRect::FromPositionSize({32, 0}, {32, 64})).AddComponent<Text>();
  text.SetText("<b>I</b>");
  text.SetFontSize(56);
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetColor({1, 1, 0, 1});
  const auto shot = Shoot();
  const auto& pass = *UiSystem::Current().Pass();
  EXPECT_EQ(pass.LastDraw().DrawCalls, 2);
  EXPECT_EQ(pass.LastDraw().TexturesCreated, 2) << "the sprite and the glyph atlas";
  ExpectColor(At(*shot, 48, 32), {1, 1, 0, 1}, "the stem of the I, mid-label");
  ExpectColor(At(*shot, 36, 32), {0, 0, 1, 1}, "beside the letter");
  ExpectColor(At(*shot, 48, 60), {0, 0, 1, 1}, "above the letter");
  ExpectColor(At(*shot, 16, 32), {1, 0, 0, 1}, "the image");
  // Nothing changed since the last shot, so the cached textures must serve without an upload.
  Shoot();
  EXPECT_EQ(pass.LastDraw().TexturesCreated, 0);
  EXPECT_EQ(pass.LastDraw().AtlasRowsUploaded, 0);
  // The J is not in the atlas yet. It must arrive as a partial upload into the existing texture,
  // with fewer rows than the atlas has at its initial height.
  text.SetText("<b>IJ</b>");
  Shoot();
  EXPECT_EQ(pass.LastDraw().TexturesCreated, 0);
  EXPECT_GT(pass.LastDraw().AtlasRowsUploaded, 0) << "the new glyph's rows only";
  EXPECT_LT(pass.LastDraw().AtlasRowsUploaded, GlyphAtlas::InitialHeight);
}

// The warm-up draws with textures of its own: the pass's glyph atlas and images are still
// uploaded and drawn in the next frame, and nothing of the warm-up is left in it.
TEST_F(UiGlTest, WarmingUpLeavesTheNextFrameAsItWouldBe) {
  if (TtfLibrary::Get() == nullptr) GTEST_SKIP() << "SDL2_ttf does not start here";
  auto& pass = *UiSystem::Current().Pass();
  pass.Warm(Viewport{0, 0, 64, 64});
  // Placed in the upper half, which leaves the corner pixel of the warm-up uncovered for the check
  // below.
  ui.AddImage("Red", UiRect::FromPositionSize({0, 32}, {32, 32})).SetSprite(Solid(255, 0, 0));
  Text& text = ui.Box("Label", UiRect::FromPositionSize({32, 0}, {32, 64})).AddComponent<Text>();
  text.SetText("<b>K</b>");
  text.SetFontSize(56);
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetColor({1, 1, 0, 1});
  const auto shot = Shoot();
  ExpectColor(At(*shot, 0, 0), {0, 0, 1, 1}, "where the warm-up drew");
  ExpectColor(At(*shot, 16, 48), {1, 0, 0, 1}, "the image");
  // Counts pixels of nearly pure text colour in the label's half instead of probing one point, as
  // the strokes of a K do not fill a known pixel.
  int yellow = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 32; x < 64; ++x) {
      const Rgba c = At(*shot, x, y);
      yellow += c.r > 0.9f && c.g > 0.9f && c.b < 0.1f;
    }
  }
  EXPECT_GT(yellow, 50) << "the letter's pixels";
}

// The same warm-up a draw at a time, as the window's host spreads it over its first frames:
// twenty draws (ten kinds of texture, unclipped and clipped), then none, and the next frame
// as it would be.
TEST_F(UiGlTest, WarmingUpAStepAtATimeEndsAfterEveryKindAndLeavesTheNextFrame) {
  auto& pass = *UiSystem::Current().Pass();
  const Viewport picture{0, 0, 64, 64};
  // Starts at 1 because the call that returns false has drawn the last step too: 19 times true and
  // that one make 20.
  int steps = 1;
  while (pass.WarmNext(picture)) {
    ++steps;
    ASSERT_LT(steps, 100) << "the warm-up does not end";
  }
  EXPECT_EQ(steps, 20);
  EXPECT_FALSE(pass.WarmNext(picture)) << "an ended warm-up stays ended";
  ui.AddImage("Red", UiRect::FromPositionSize({0, 32}, {32, 32})).SetSprite(Solid(255, 0, 0));
  const auto shot = Shoot();
  ExpectColor(At(*shot, 0, 0), {0, 0, 1, 1}, "where the warm-up drew");
  ExpectColor(At(*shot, 16, 48), {1, 0, 0, 1}, "the image");
}

// The first shot creates the GPU texture; later pictures must refill it, counted as updates and
// not as creations.
TEST_F(UiGlTest, AStreamedTextureShowsEachNewPictureInTheSameGpuTexture) {
  const auto video = Texture::CreateStreamed(2, 2, "video");
  ui.Box("Video", UiRect::FromPositionSize({0, 0}, {64, 64})).AddComponent<RawImage>().SetTexture(video);
  const auto& pass = *UiSystem::Current().Pass();
  ExpectColor(At(*Shoot(), 32, 32), {0, 0, 0, 1}, "black before the first picture");
  EXPECT_EQ(pass.LastDraw().TexturesCreated, 1);
  // Top row red, bottom row green: the picture must not come out upside down.
  const std::vector<std::uint8_t> redOverGreen = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  std::vector<std::uint8_t> spare = video->ReplacePixels(redOverGreen);
  auto shot = Shoot();
  EXPECT_EQ(pass.LastDraw().TexturesCreated, 0);
  EXPECT_EQ(pass.LastDraw().TexturesUpdated, 1);
  // Two rows stretched over 64 pixels have their centres at y = 16 and y = 48, and filtering mixes
  // them in between. Rows 60 and 4 lie beyond the centres, where the colours are pure.
  ExpectColor(At(*shot, 32, 60), {1, 0, 0, 1}, "top");
  ExpectColor(At(*shot, 32, 4), {0, 1, 0, 1}, "bottom");
  // The buffer returned by the first ReplacePixels is filled with opaque white and handed back as
  // the next picture.
  std::fill(spare.begin(), spare.end(), 255);
  video->ReplacePixels(std::move(spare));
  shot = Shoot();
  EXPECT_EQ(pass.LastDraw().TexturesUpdated, 1);
  ExpectColor(At(*shot, 32, 32), {1, 1, 1, 1}, "the second picture");
  // The revision is the same as at the last upload, so the texture is used as it is.
  Shoot();
  EXPECT_EQ(pass.LastDraw().TexturesUpdated, 0) << "an unchanged picture is not uploaded again";
}

}  // namespace
}  // namespace Engine
