#include "engine/render/gl_renderer.h"

#include <cstdlib>
#include <filesystem>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bench/render_fixtures/demo_scene.h"
#include "engine/platform/window.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/gl_test_window.h"
#include "engine/testing/test_runtime.h"

// Read by LeakSanitizer at exit (see engine/testing/gl_test_window.h).
extern "C" int __lsan_is_turned_off() { return Engine::Testing::GlWindowOpened() ? 1 : 0; }

namespace Engine {
namespace {

// Renders small pictures in a hidden window and reads them back through a PNG screenshot.
// The window and renderer live until the process ends: closing the window unloads the GL
// driver, and allocations the driver keeps would then read as leaks to LeakSanitizer.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { renderer = Testing::TestGlRenderer(skipReason); }

  void SetUp() override {
    if (renderer == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context here: " << skipReason;
    list.Settings.Fog = false;
    list.Settings.FogColor = Rgba(0, 0, 1, 1);  // the clear colour without a sky
    list.Camera.Aspect = 1.0f;
  }

  // Renders the list into a w × h picture and returns the screenshot's pixels.
  std::shared_ptr<Texture> Shoot(int w = 64, int h = 64, GlRenderer* with = renderer) {
    with->Render(list, RenderTarget{w + 20, h + 10, Viewport{10, 5, w, h}});
    // One file per test: CTest runs the tests in parallel processes.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = (std::filesystem::temp_directory_path() / ("squadrun_gl_" + name + ".png")).string();
    with->Screenshot(path);
    auto shot = Texture::Load(path);
    std::filesystem::remove(path);
    return shot;
  }

  // The pixel at fractions of the width and height, y from the top.
  static Rgba At(const Texture& t, float fx, float fy) {
    const int x = std::min(static_cast<int>(fx * t.Width()), t.Width() - 1);
    const int y = std::min(static_cast<int>(fy * t.Height()), t.Height() - 1);
    const std::uint8_t* p = &t.Pixels()[(static_cast<std::size_t>(y) * t.Width() + x) * 4];
    return Math::FromBytes(p[0], p[1], p[2], p[3]);
  }

  static void ExpectColor(const Rgba& actual, const Rgba& expected, float tolerance = 0.02f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
  }

  MeshDraw Box(const Rgba& color, const Vec3& position, float size = 1.0f) {
    return {box,
            Material::Create(Material::Kind::Unlit, color),
            glm::scale(glm::translate(glm::mat4(1.0f), position), Vec3(size)),
            {}};
  }

  static inline GlRenderer* renderer = nullptr;
  static inline std::string skipReason;
  RenderList list;
  std::shared_ptr<Mesh> box = MeshFactory::Box(Vec3(1.0f));
};

TEST_F(GlRendererTest, PlusXIsOnTheRightAndTheShotIsThePictureOnly) {
  list.Meshes = {Box({1, 0, 0, 1}, {1.5f, 0, 6}), Box({0, 1, 0, 1}, {-1.5f, 0, 6})};
  const auto shot = Shoot(64, 48);
  EXPECT_EQ(shot->Width(), 64);
  EXPECT_EQ(shot->Height(), 48);
  ExpectColor(At(*shot, 0.75f, 0.5f), {1, 0, 0, 1});
  ExpectColor(At(*shot, 0.25f, 0.5f), {0, 1, 0, 1});
  ExpectColor(At(*shot, 0.5f, 0.5f), {0, 0, 1, 1});
}

// The warm-up draws a mesh of each kind with each kind of texture, the sky and a particle,
// and leaves nothing behind for the next frame.
TEST_F(GlRendererTest, WarmDrawsEveryKindAndLeavesNothing) {
  renderer->Warm(RenderTarget{64, 64, Viewport{0, 0, 64, 64}});
  const FrameStats warm = renderer->LastFrame();
  EXPECT_EQ(warm.Instances, 20);  // lit and unlit, opaque and not, none or four kinds of texture
  EXPECT_EQ(warm.Particles, 1);
  EXPECT_EQ(warm.DrawCalls, 22);  // one per material, the sky, the particles
  const auto shot = Shoot();
  for (const float f : {0.1f, 0.5f, 0.9f}) ExpectColor(At(*shot, f, f), list.Settings.FogColor);
}

// The same warm-up a step at a time, as the window's host spreads it over its first frames:
// the sky, then the particle, then each mesh once, each with the sky, then nothing, and
// nothing left behind.
TEST_F(GlRendererTest, WarmNextDrawsEveryKindOnceAStepAtATime) {
  const RenderTarget target{64, 64, Viewport{0, 0, 64, 64}};
  int steps = 0, instances = 0, particles = 0, drawCalls = 0;
  for (bool more = true; more; ++steps) {
    ASSERT_LT(steps, 100) << "the warm-up does not end";
    more = renderer->WarmNext(target);
    instances += renderer->LastFrame().Instances;
    particles += renderer->LastFrame().Particles;
    drawCalls += renderer->LastFrame().DrawCalls;
  }
  EXPECT_EQ(steps, 22);
  EXPECT_EQ(instances, 20);
  EXPECT_EQ(particles, 1);
  EXPECT_EQ(drawCalls, 43);  // the sky in each of the 22 steps, the particles, one per material
  const auto shot = Shoot();
  for (const float f : {0.1f, 0.5f, 0.9f}) ExpectColor(At(*shot, f, f), list.Settings.FogColor);
  EXPECT_FALSE(renderer->WarmNext(target)) << "an ended warm-up stays ended";
  EXPECT_EQ(renderer->LastFrame().DrawCalls, 0) << "and draws nothing";
}

// A scene load prepares what its scene draws: the first frame then uploads nothing more.
TEST_F(GlRendererTest, PrepareUploadsWhatTheFirstFrameDraws) {
  list.Meshes = {Box({1, 1, 1, 1}, {0, 0, 6})};
  list.Meshes[0].Mesh = MeshFactory::Box(Vec3(1.0f));
  std::vector<std::uint8_t> red(2 * 2 * 4, 0);
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  list.Meshes[0].Material->SetMainTexture(Texture::Create(2, 2, red));
  const std::size_t meshes = renderer->GpuMeshes();
  const std::size_t textures = renderer->GpuTextures();
  renderer->Prepare(list);
  EXPECT_EQ(renderer->GpuMeshes(), meshes + 1);
  EXPECT_EQ(renderer->GpuTextures(), textures + 1);
  const auto shot = Shoot();
  EXPECT_EQ(renderer->GpuMeshes(), meshes + 1) << "the first frame uploaded the mesh again";
  EXPECT_EQ(renderer->GpuTextures(), textures + 1);
  ExpectColor(At(*shot, 0.5f, 0.5f), {1, 0, 0, 1});
}

TEST_F(GlRendererTest, BarsBesideThePictureAreBlack) {
  list.Meshes = {Box({1, 0, 0, 1}, {0, 0, 3}, 3.0f)};
  Shoot(40, 30);  // the picture at (10, 5) in a 60 x 40 target
  std::uint8_t left[4] = {}, below[4] = {}, inside[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(4, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
  glReadPixels(30, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, below);
  glReadPixels(30, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
  ExpectColor(Math::FromBytes(left[0], left[1], left[2], 255), {0, 0, 0, 1});
  ExpectColor(Math::FromBytes(below[0], below[1], below[2], 255), {0, 0, 0, 1});
  ExpectColor(Math::FromBytes(inside[0], inside[1], inside[2], 255), {1, 0, 0, 1});
}

// The multisampled path (drawn aside, then copied into the window) gives the picture that
// drawing straight into the window gives, but for the softened edges.
TEST_F(GlRendererTest, MultisampledFramesShowTheSamePicture) {
  list.Settings.Fog = true;
  list.Settings.FogColor = Rgba(0.5f, 0.5f, 0.5f, 1);
  list.Settings.FogStart = 5.0f;
  list.Settings.FogEnd = 30.0f;
  list.Meshes = {Box({1, 0, 0, 1}, {1.5f, 0, 6}), Box({0, 1, 0, 1}, {-1.5f, 0, 12}, 2.0f)};
  const auto direct = Shoot(64, 48);
  const std::unique_ptr<GlRenderer> multisampled = GlRenderer::Create({4});
  const auto copied = Shoot(64, 48, multisampled.get());
  ASSERT_EQ(copied->Pixels().size(), direct->Pixels().size());
  std::size_t differing = 0;
  for (std::size_t p = 0; p < direct->Pixels().size(); p += 4) {
    bool differs = false;
    for (int c = 0; c < 3; ++c) differs = differs || std::abs(copied->Pixels()[p + c] - direct->Pixels()[p + c]) > 24;
    differing += differs;
  }
  // Only edge pixels may differ: the boxes' outlines are about 4 % of the picture.
  EXPECT_LT(differing, direct->Pixels().size() / 4 / 20);
  ExpectColor(At(*copied, 0.75f, 0.5f), At(*direct, 0.75f, 0.5f));
  ExpectColor(At(*copied, 0.05f, 0.1f), At(*direct, 0.05f, 0.1f));
}

// Frames with a sky that fill the window keep the depth buffer and take turns at its halves
// instead of clearing it: each shows what a cleared frame shows, whatever the frames before
// it drew nearer (a near box two frames back must not hide a farther one), and a frame
// without a sky is cleared as before.
TEST_F(GlRendererTest, FramesThatKeepTheDepthShowWhatClearedFramesShow) {
  const std::unique_ptr<GlRenderer> clearing = GlRenderer::Create({0, false});
  const RenderTarget whole{64, 64, {0, 0, 64, 64}};
  auto sky = Material::Create(Material::Kind::SkyGradient);
  sky->SetSkyColors({0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 1});
  // The pixels of a frame drawn into the whole window, read before it is shown.
  auto shoot = [&](GlRenderer& with) {
    with.Render(list, whole);
    std::vector<std::uint8_t> pixels(64 * 64 * 4);
    glReadBuffer(GL_BACK);
    glFinish();
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  const std::vector<std::vector<MeshDraw>> frames = {
      {Box({1, 0, 0, 1}, {0, 0, 3}), Box({0, 1, 0, 1}, {1.5f, 0, 8})},  // near red in the middle
      {Box({0, 1, 0, 1}, {1.5f, 0, 8})},                                // the middle is sky
      {Box({1, 1, 0, 1}, {0, 0, 12}, 2.0f)},                            // farther yellow there
      {Box({1, 0, 1, 1}, {0, 0, 20}, 4.0f), Box({1, 0, 0, 1}, {-1, 0, 4})},
      {}};
  // One renderer's frames in a row, then the other's: a renderer clears the depth another
  // one left.
  list.Settings.SkyBox = sky;
  std::vector<std::vector<std::uint8_t>> kept;
  for (const auto& meshes : frames) {
    list.Meshes = meshes;
    kept.push_back(shoot(*renderer));
  }
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    list.Meshes = frames[frame];
    EXPECT_EQ(kept[frame], shoot(*clearing)) << "frame " << frame;
  }
  // The yellow box of the third frame shows in the middle.
  const std::uint8_t* middle = &kept[2][(32 * 64 + 32) * 4];
  EXPECT_EQ(middle[0], 255);
  EXPECT_EQ(middle[1], 255);
  EXPECT_LT(middle[2], 20);
  // Without a sky the frame is cleared to the fog's colour.
  list.Settings.SkyBox = nullptr;
  list.Meshes = {};
  const auto bare = shoot(*renderer);
  EXPECT_EQ(bare[(32 * 64 + 32) * 4 + 2], 255);
  EXPECT_EQ(bare[(32 * 64 + 32) * 4], 0);
}

TEST_F(GlRendererTest, BackFacesAreCulled) {
  // From inside a box every face is seen from behind: nothing may be drawn.
  list.Meshes = {Box({1, 0, 0, 1}, {0, 0, 0}, 10.0f)};
  ExpectColor(At(*Shoot(), 0.5f, 0.5f), {0, 0, 1, 1});
  list.Meshes = {Box({1, 0, 0, 1}, {0, 0, 8}, 2.0f)};
  ExpectColor(At(*Shoot(), 0.5f, 0.5f), {1, 0, 0, 1});
}

TEST_F(GlRendererTest, ASpriteFacesTheCameraBehindItAndBlendsItsAlpha) {
  Testing::TestRuntime env;
  auto& sprite = World::Create("Sprite").AddComponent<SpriteRenderer>();
  sprite.SetColor({1, 0, 0, 0.5f});
  const MeshDraw draw{sprite.GetComponent<MeshFilter>()->Mesh(),
                      sprite.SharedMaterial(),
                      glm::translate(glm::mat4(1.0f), Vec3(0, 0, 4)),
                      {}};
  list.Meshes = {draw};
  // Half red over the blue behind it.
  ExpectColor(At(*Shoot(), 0.5f, 0.5f), {0.5f, 0, 0.5f, 1}, 0.03f);
  // Seen from its back it is not drawn.
  list.Meshes[0].World = glm::translate(glm::mat4(1.0f), Vec3(0, 0, 4)) * glm::mat4_cast(Math::Euler(0, 180, 0));
  ExpectColor(At(*Shoot(), 0.5f, 0.5f), {0, 0, 1, 1});
}

TEST_F(GlRendererTest, InstancesKeepTheirOwnColour) {
  list.Meshes = {Box({1, 0, 0, 1}, {1.5f, 0, 6}), Box({1, 0, 0, 1}, {-1.5f, 0, 6})};
  list.Meshes[1].Material = list.Meshes[0].Material;
  list.Meshes[1].ColorOverride = Rgba(1, 1, 0, 1);
  const auto shot = Shoot();
  EXPECT_EQ(renderer->LastFrame().DrawCalls, 1);
  ExpectColor(At(*shot, 0.75f, 0.5f), {1, 0, 0, 1});
  ExpectColor(At(*shot, 0.25f, 0.5f), {1, 1, 0, 1});
}

TEST_F(GlRendererTest, AChangedMeshIsUploadedAgain) {
  auto moving = MeshFactory::Box(Vec3(1.0f));
  list.Meshes = {Box({1, 0, 0, 1}, {0, 0, 6})};
  list.Meshes[0].Mesh = moving;
  ExpectColor(At(*Shoot(), 0.5f, 0.5f), {1, 0, 0, 1});
  std::vector<Vec3> shifted = moving->Vertices();
  for (Vec3& v : shifted) v.x += 3.0f;
  moving->SetVertices(shifted);
  const auto shot = Shoot();
  ExpectColor(At(*shot, 0.5f, 0.5f), {0, 0, 1, 1});
  ExpectColor(At(*shot, 0.9f, 0.5f), {1, 0, 0, 1});
}

TEST_F(GlRendererTest, FogTurnsDistantThingsIntoTheFogColour) {
  list.Settings.Fog = true;
  list.Settings.FogColor = Rgba(0.5f, 0.5f, 0.5f, 1);
  list.Settings.FogStart = 10.0f;
  list.Settings.FogEnd = 30.0f;
  list.Meshes = {Box({1, 0, 0, 1}, {-1.5f, 0, 6}), Box({1, 0, 0, 1}, {9.0f, 0, 40}, 6.0f),
                 Box({1, 0, 0, 1}, {0, 0, 20.5f})};
  const auto shot = Shoot();
  ExpectColor(At(*shot, 0.25f, 0.5f), {1, 0, 0, 1});                    // nearer than the start
  ExpectColor(At(*shot, 0.8f, 0.5f), {0.5f, 0.5f, 0.5f, 1});            // beyond the end
  ExpectColor(At(*shot, 0.5f, 0.5f), {0.75f, 0.25f, 0.25f, 1}, 0.04f);  // half way
}

TEST_F(GlRendererTest, SkyGradientFollowsTheViewDirection) {
  auto sky = Material::Create(Material::Kind::SkyGradient);
  sky->SetSkyColors({0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 1});
  list.Settings.SkyBox = sky;
  const auto shot = Shoot();
  const Rgba top = At(*shot, 0.5f, 0.0f), middle = At(*shot, 0.5f, 0.5f), bottom = At(*shot, 0.5f, 0.99f);
  ExpectColor(middle, {1, 1, 1, 1}, 0.06f);
  EXPECT_LT(top.r, 0.6f);
  EXPECT_GT(top.b, 0.95f);
  EXPECT_LT(bottom.g, 0.6f);
  EXPECT_GT(bottom.r, 0.95f);
}

TEST_F(GlRendererTest, LitFacesDiffer) {
  list.Camera.Position = Vec3(2.5f, 2.5f, -2.5f);
  list.Camera.Rotation = Math::LookRotation(-list.Camera.Position);
  list.Light.Rotation = Math::Euler(40.0f, -30.0f, 0.0f);
  list.Light.Intensity = 0.5f;
  list.Meshes = {{box, Material::Create(Material::Kind::Lit, Rgba(1.0f)), glm::mat4(1.0f), {}}};
  const auto shot = Shoot();
  // The brightness at the centre of the top, front (-z) and right (+x) faces.
  auto face = [&](const Vec3& centre) {
    const glm::vec4 clip = list.Camera.ViewProjection() * glm::vec4(centre, 1.0f);
    return At(*shot, 0.5f + 0.5f * clip.x / clip.w, 0.5f - 0.5f * clip.y / clip.w).r;
  };
  const float top = face({0, 0.5f, 0}), front = face({0, 0, -0.5f}), right = face({0.5f, 0, 0});
  EXPECT_GT(std::fabs(top - front), 0.03f) << top << " " << front;
  EXPECT_GT(std::fabs(front - right), 0.1f) << front << " " << right;
  EXPECT_GT(std::fabs(top - right), 0.1f) << top << " " << right;
}

TEST_F(GlRendererTest, CountsTheSameAsTheNullRenderer) {
  const RenderList demo = DemoScene::Build(9.0f / 16.0f);
  NullRenderer null;
  const RenderTarget target{90, 160, {0, 0, 90, 160}};
  null.Render(demo, target);
  renderer->Render(demo, target);
  EXPECT_EQ(renderer->LastFrame(), null.LastFrame());
  EXPECT_GT(renderer->LastFrame().Instances, 300);
}

TEST_F(GlRendererTest, UiPassesDrawLastOverThePicture) {
  struct Fill final : IUiPass {
    void Draw(const Viewport& picture) override {
      seen = picture;
      glEnable(GL_SCISSOR_TEST);
      glScissor(picture.X, picture.Y, picture.Width / 2, picture.Height);
      glClearColor(1, 1, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }
    Viewport seen;
  };
  auto ui = std::make_shared<Fill>();
  list.Meshes = {Box({1, 0, 0, 1}, {0, 0, 3}, 3.0f)};
  list.UiPasses = {ui};
  const auto shot = Shoot(40, 30);
  // Drawn straight into the window: the picture sits where the target puts it.
  EXPECT_EQ(ui->seen, (Viewport{10, 5, 40, 30}));
  ExpectColor(At(*shot, 0.2f, 0.5f), {1, 1, 1, 1});
  ExpectColor(At(*shot, 0.8f, 0.5f), {1, 0, 0, 1});
}

}  // namespace
}  // namespace Engine
