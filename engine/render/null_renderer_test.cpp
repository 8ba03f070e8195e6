/*
 * Tests the frame statistics of the headless renderer, which need no graphics context. The fixture
 * supplies a renderer, small meshes with known triangle counts and two materials; each test fills
 * a render list, renders it and compares the counts. The demo scene serves as a larger check on
 * batching.
 */
#include "engine/render/null_renderer.h"

#include <gtest/gtest.h>

#include "bench/render_fixtures/demo_scene.h"
#include "engine/render/mesh_factory.h"

namespace Engine {
namespace {

// Records whether it was drawn, so a test can tell counting a pass from running it.
class CountingUi final : public IUiPass {
 public:
  void Draw(const Viewport&) override { ++calls; }
  int calls = 0;
};

class NullRendererTest : public ::testing::Test {
 protected:
  FrameStats Render(const RenderList& list) {
    renderer.Render(list, target);
    return renderer.LastFrame();
  }

  NullRenderer renderer;
  RenderTarget target{720, 1280, {0, 0, 720, 1280}};
  std::shared_ptr<Mesh> box = MeshFactory::Box(Vec3(1.0f));       // 12 triangles
  // Rows at z = 0, 4, 8 and 12 make three segments of two triangles.
  std::shared_ptr<Mesh> strip = MeshFactory::Strip(4, 0, 12, 4);  // 6 triangles
  std::shared_ptr<Material> red = Material::Create(Material::Kind::Lit, Rgba(1, 0, 0, 1));
  std::shared_ptr<Material> green = Material::Create(Material::Kind::Lit, Rgba(0, 1, 0, 1));
};

TEST_F(NullRendererTest, CountsWhatAFrameWouldCost) {
  struct Case {
    const char* name;
    int boxesRed, boxesGreen, strips, particles;
    bool sky;
    FrameStats expected;  // draw calls, triangles, instances, particles, ui passes, rejected
  };
  // Draws sharing mesh and material become one call. The mixed case has red boxes, green boxes,
  // the red strip and the sky, so 4 calls; its sky adds one triangle but no instance. Each
  // particle is a quad of two triangles, so 50 give 100.
  const Case cases[] = {
      {"empty frame", 0, 0, 0, 0, false, {0, 0, 0, 0, 0, 0}},
      {"sky only", 0, 0, 0, 0, true, {1, 1, 0, 0, 0, 0}},
      {"hundred boxes, one material", 100, 0, 0, 0, false, {1, 1200, 100, 0, 0, 0}},
      {"two materials and a strip", 3, 2, 1, 0, true, {4, 5 * 12 + 6 + 1, 6, 0, 0, 0}},
      {"particles are one call", 0, 0, 0, 50, false, {1, 100, 0, 50, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderList list;
    for (int i = 0; i < c.boxesRed; ++i) list.Meshes.push_back({box, red, glm::mat4(1.0f), {}});
    for (int i = 0; i < c.boxesGreen; ++i) list.Meshes.push_back({box, green, glm::mat4(1.0f), {}});
    for (int i = 0; i < c.strips; ++i) list.Meshes.push_back({strip, red, glm::mat4(1.0f), {}});
    list.Particles.resize(static_cast<std::size_t>(c.particles));
    if (c.sky) list.Settings.SkyBox = Material::Create(Material::Kind::SkyGradient);
    EXPECT_EQ(Render(list), c.expected);
  }
}

TEST_F(NullRendererTest, CountsUiPassesWithoutCallingThem) {
  RenderList list;
  auto ui = std::make_shared<CountingUi>();
  // The same pass listed twice must count twice.
  list.UiPasses = {ui, ui};
  EXPECT_EQ(Render(list).UiPasses, 2);
  EXPECT_EQ(ui->calls, 0);  // no GL context to draw with
}

TEST_F(NullRendererTest, ReportsABadMeshOnceAndDrawsTheRest) {
  auto broken = std::make_shared<Mesh>("Broken");
  broken->SetVertices({{0, 0, 0}, {1, 0, 0}});
  // Index 2 points past the two vertices, which makes the mesh invalid.
  broken->SetTriangles({0, 1, 2});
  RenderList list;
  list.Meshes = {{broken, red, glm::mat4(1.0f), {}}, {box, red, glm::mat4(1.0f), {}}};
  const FrameStats first = Render(list);
  EXPECT_EQ(first.Rejected, 1);
  EXPECT_EQ(first.Instances, 1);
  ASSERT_EQ(renderer.Problems().size(), 1u);
  EXPECT_NE(renderer.Problems()[0].find("mesh \"Broken\""), std::string::npos);
  // Renders the same broken mesh again: the problem must not be repeated, though the frame still
  // counts.
  Render(list);
  EXPECT_TRUE(renderer.Problems().empty());
  EXPECT_EQ(renderer.FramesRendered(), 2);
}

TEST_F(NullRendererTest, DemoSceneBatchesHundredsOfDrawsIntoFewCalls) {
  const RenderList list = DemoScene::Build(9.0f / 16.0f);
  const FrameStats stats = Render(list);
  // Loose bounds let the demo scene change a little while still demanding many instances per call.
  EXPECT_GT(stats.Instances, 300);
  EXPECT_LE(stats.DrawCalls, 10);
  EXPECT_EQ(stats.Rejected, 0);
}

TEST_F(NullRendererTest, ScreenshotNamesTheFileAndFails) {
  try {
    renderer.Screenshot("/tmp/shot.png");
    // Reached only if Screenshot returns, which would otherwise let the test pass without checking
    // anything.
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/tmp/shot.png"), std::string::npos);
  }
}

}  // namespace
}  // namespace Engine
