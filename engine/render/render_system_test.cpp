/*
 * Checks what the render system gathers, prepares and draws, using scenes and templates written as
 * JSON into a test asset folder. Most tests load a scene into the fixture's runtime, add template
 * instances and then inspect either the gathered list or what reached the renderer. Helper types
 * record prepared meshes and build further objects during Start. The later tests pin down the
 * order of loading, starting and drawing across frames.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// Gives each test a fresh runtime and the same small set of assets; tests add their own files
// before instantiating or loading them.
class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.assets.Write("Materials/Red.json", R"({"Shader": "Lit", "Color": "#F82040"})");
    env.assets.Write(
        "Materials/Sky.json",
        R"({"Shader": "SkyGradient", "SkyTop": "#3060C0", "SkyHorizon": "#C0D8F0", "SkyBottom": "#8090A0"})");
    env.assets.Write("Prefabs/Block.json",
                     R"({"components": [{"type": "MeshFilter", "_mesh": "Builtin/Box"},
                                        {"type": "MeshRenderer", "_material": "Materials/Red"}]})");
    // The Look scene supplies a camera at z = -5 facing +z, a light and a sky, but no mesh, so the
    // mesh counts in the tests come from the blocks they add.
    env.assets.Write("Scenes/Look.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 2, -5], "components": [{"type": "Camera", "_fieldOfView": 50}]},
        {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "_color": "#FFEEDD"}]},
        {"name": "Look", "components": [{"type": "SceneLook", "_skyBox": "Materials/Sky", "_fogColor": "#C0D8F0"}]}]})");
  }
  Testing::TestRuntime env;
};

// Four blocks are created, but the inactive one and the one at z = -20, behind the camera, must be
// left out, which gives two draws.
TEST_F(RenderSystemTest, GathersCameraLightLookAndActiveRenderers) {
  env.runtime.LoadSceneNow("Look");
  SceneObject& a = Templates::Instantiate("Prefabs/Block");
  SceneObject& b = Templates::Instantiate("Prefabs/Block", Vec3(1, 0, 8), Math::Identity());
  Templates::Instantiate("Prefabs/Block").SetActive(false);
  Templates::Instantiate("Prefabs/Block", Vec3(0, 0, -20), Math::Identity());  // behind the camera
  const RenderList& list = RenderSystem::Current().Gather();
  EXPECT_EQ(list.Meshes.size(), 2u);
  EXPECT_EQ(list.Camera.FieldOfView, 50.0f);
  EXPECT_EQ(list.Camera.Position, Vec3(0, 2, -5));
  // The green channel of #FFEEDD is 0xEE, or 238 / 255 = 0.933.
  EXPECT_NEAR(list.Light.Color.g, 0xEE / 255.0f, 1e-6f);
  ASSERT_TRUE(list.Settings.SkyBox);
  EXPECT_EQ(list.Settings.SkyBox->ShaderKind(), Material::Kind::SkyGradient);
  // Both blocks share the cached material until one asks for its own.
  EXPECT_EQ(list.Meshes[0].Material, list.Meshes[1].Material);
  // Material() gives this renderer a material of its own, so the green must not reach the block
  // that still uses the shared one.
  b.GetComponent<MeshRenderer>()->Material()->SetColor({0, 1, 0, 1});
  EXPECT_NE(a.GetComponent<MeshRenderer>()->SharedMaterial()->Color(), Rgba(0, 1, 0, 1));
}

TEST_F(RenderSystemTest, DisabledRendererAndSecondCameraAreLeftOutAsTheyComeAndGo) {
  env.runtime.LoadSceneNow("Look");
  SceneObject& a = Templates::Instantiate("Prefabs/Block");
  Templates::Instantiate("Prefabs/Block", Vec3(1, 0, 8), Math::Identity());
  SceneObject& close = World::Create("Close Camera");
  // The second camera sits nearer, at z = -2, so the gathered position tells which of the two was
  // used.
  close.GetNode().SetPosition({0, 1, -2});
  close.AddComponent<Camera>();
  // The scene's own camera came first and draws.
  EXPECT_EQ(RenderSystem::Current().Gather().Camera.Position, Vec3(0, 2, -5));
  // Takes out the block at the origin; the one at z = 8 is in front of both cameras and remains
  // the single draw.
  a.GetComponent<MeshRenderer>()->SetEnabled(false);
  // FindFirst returns the scene's camera. Once it is disabled, the next Gather must fall through
  // to the close one.
  World::FindFirst<Camera>()->SetEnabled(false);
  const RenderList& list = RenderSystem::Current().Gather();
  EXPECT_EQ(list.Meshes.size(), 1u);
  EXPECT_EQ(list.Camera.Position, Vec3(0, 1, -2));
}

TEST_F(RenderSystemTest, MeshesThatLookSmallAreDrawnWithTheirFarVersion) {
  env.runtime.LoadSceneNow("Look");  // the camera at z = -5 looks along +z, 50 degrees high
  const auto mesh = MeshFactory::Box(Vec3(1.0f));
  // Same shape as the near mesh but a distinct object, so comparing pointers shows which version
  // was chosen.
  const auto far = MeshFactory::Box(Vec3(1.0f));
  mesh->SetFarVersion(far, 20.0f);
  // In a picture 1280 high one unit at depth d spans 640 / tan(25 degrees) / d = 1372 / d
  // pixels: 20 at depth 68.6.
  for (const float z : {55.0f, 70.0f}) {
    // The camera is at z = -5, so the depths are 60 and 75, and a unit spans about 22.9 and 18.3
    // pixels at height 1280: one on each side of the limit of 20.
    Templates::Instantiate("Prefabs/Block", Vec3(0, 2, z), Math::Identity()).GetComponent<MeshFilter>()->SetMesh(mesh);
  }
  struct Case {
    const char* name;
    int pictureHeight;
    bool nearFar, distantFar;
  };
  // Pixel sizes scale with the picture's height. At 2560 the blocks span about 45.7 and 36.6
  // pixels, both above 20; at 640 they span 11.4 and 9.1, both below.
  for (const Case& c : {Case{"phone", 1280, false, true}, Case{"twice as tall", 2560, false, false},
                        Case{"half as tall", 640, true, true}}) {
    SCOPED_TRACE(c.name);
    // Keeps the 9:16 shape, for example 720 by 1280. The field of view is vertical, so the width
    // plays no part in the choice of mesh.
    const int width = c.pictureHeight * 9 / 16;
    RenderSystem::Current().SetTarget({width, c.pictureHeight, {0, 0, width, c.pictureHeight}});
    const RenderList& list = RenderSystem::Current().Gather();
    ASSERT_EQ(list.Meshes.size(), 2u);
    for (const MeshDraw& draw : list.Meshes) {
      // Column 3 of the world matrix holds the translation; 60 separates the blocks at z 55 and 70
      // without relying on the order of the draws.
      const bool distant = draw.World[3].z > 60.0f;
      EXPECT_EQ(draw.Mesh, (distant ? c.distantFar : c.nearFar) ? far : mesh) << "at z " << draw.World[3].z;
    }
  }
}

// Keeps the meshes a scene load asks it to prepare.
class PreparedMeshes final : public IRenderer {
 public:
  // The render system takes ownership of the renderer, so results go to a vector the test holds
  // and can read after the load.
  explicit PreparedMeshes(std::vector<std::shared_ptr<Mesh>>& prepared) : _prepared(prepared) {}
  void Render(const RenderList&, const RenderTarget&) override {}
  void Prepare(const RenderList& list) override {
    // Appends without removing repeats, so a test sees the exact order and number of meshes handed
    // over.
    for (const MeshDraw& draw : list.Meshes) _prepared.push_back(draw.Mesh);
  }
  void Finish() override {}
  void Screenshot(const std::string&) override {}

 private:
  std::vector<std::shared_ptr<Mesh>>& _prepared;
};

// Runs no frame: the meshes must arrive through Prepare during the load itself.
TEST_F(RenderSystemTest, ASceneLoadPreparesEveryMeshAndItsFarVersion) {
  const auto mesh = MeshFactory::Box(Vec3(1.0f));
  const auto far = MeshFactory::Box(Vec3(1.0f));
  mesh->SetFarVersion(far, 20.0f);
  // Returns the existing mesh instead of building one, so the prepared pointers can be compared
  // with it.
  RenderAssets::RegisterMesh("Builtin/FarBox", [&] { return mesh; });
  env.assets.Write("Prefabs/FarBlock.json",
                   R"({"components": [{"type": "MeshFilter", "_mesh": "Builtin/FarBox"},
                                      {"type": "MeshRenderer", "_material": "Materials/Red"}]})");
  env.assets.Write("Scenes/Far.json", R"({"objects": [{"name": "Block", "template": "Prefabs/FarBlock"}]})");
  std::vector<std::shared_ptr<Mesh>> prepared;
  // The recording renderer must be installed before the load, because Prepare is called as part of
  // it.
  RenderSystem::Current().SetRenderer(std::make_unique<PreparedMeshes>(prepared));
  env.runtime.LoadSceneNow("Far");
  // The near mesh comes first, then its far version, in the order AfterSceneStart adds them.
  EXPECT_EQ(prepared, (std::vector<std::shared_ptr<Mesh>>{mesh, far}));
}

// Builds its template at its start, as the game scene's controller builds the stage.
class BuildsAtStart final : public Component {
 public:
  // Shared by all instances and kept between tests, so a test resets it before loading its scene.
  static inline int starts = 0;
  void ReadFields(FieldReader& reader) override { reader.Require("_template", _template); }

 protected:
  void Start() override {
    ++starts;
    Templates::Instantiate(_template);
  }

 private:
  TemplateRef _template;
};
REGISTER_COMPONENT(BuildsAtStart, "TestBuildsAtStart");

// Root's start builds a Builder, whose own start builds the block with the mesh. Both starts must
// finish before Prepare runs, or the mesh would be missing from the list.
TEST_F(RenderSystemTest, ASceneLoadPreparesWhatItsStartBuildsTwoGenerationsDeep) {
  const auto mesh = MeshFactory::Box(Vec3(1.0f));
  RenderAssets::RegisterMesh("Builtin/BuiltBox", [&] { return mesh; });
  env.assets.Write("Prefabs/BuiltBlock.json",
                   R"({"components": [{"type": "MeshFilter", "_mesh": "Builtin/BuiltBox"},
                                      {"type": "MeshRenderer", "_material": "Materials/Red"}]})");
  env.assets.Write("Prefabs/Builder.json",
                   R"({"components": [{"type": "TestBuildsAtStart", "_template": "Prefabs/BuiltBlock"}]})");
  env.assets.Write("Scenes/Built.json",
                   R"({"objects": [{"name": "Root", "components": [{"type": "TestBuildsAtStart",
                                                                    "_template": "Prefabs/Builder"}]}]})");
  std::vector<std::shared_ptr<Mesh>> prepared;
  RenderSystem::Current().SetRenderer(std::make_unique<PreparedMeshes>(prepared));
  BuildsAtStart::starts = 0;
  env.runtime.LoadSceneNow("Built");
  // One start for Root and one for the Builder it made; the block has no starter.
  EXPECT_EQ(BuildsAtStart::starts, 2);
  EXPECT_EQ(prepared, (std::vector<std::shared_ptr<Mesh>>{mesh}));
  env.runtime.RunFrames(1);
  // A further frame must not start either component again.
  EXPECT_EQ(BuildsAtStart::starts, 2);
}

// The template names itself, so every start creates another starter. The load must give up waiting
// at some point instead of looping forever, and leave the rest to the frames.
TEST_F(RenderSystemTest, AStartThatKeepsBuildingStartersEndsTheLoadAndGoesOnInLaterFrames) {
  env.assets.Write("Prefabs/Endless.json",
                   R"({"components": [{"type": "TestBuildsAtStart", "_template": "Prefabs/Endless"}]})");
  env.assets.Write("Scenes/Endless.json", R"({"objects": [{"name": "Root", "template": "Prefabs/Endless"}]})");
  BuildsAtStart::starts = 0;
  env.runtime.LoadSceneNow("Endless");
  // The number of rounds a load allows is not fixed by this test; it only requires more than one.
  const int atLoad = BuildsAtStart::starts;
  EXPECT_GT(atLoad, 1);
  env.runtime.RunFrames(2);
  // Each later frame starts the one pending instance, which leaves one new instance for the next
  // frame: two frames, two starts.
  EXPECT_EQ(BuildsAtStart::starts, atLoad + 2);
}

TEST_F(RenderSystemTest, AHeadlessRunWithoutPlanningRendersNothing) {
  for (const bool plan : {true, false}) {
    SCOPED_TRACE(plan);
    // Planning is chosen when a runtime is constructed, so each case needs its own instead of the
    // fixture's.
    Runtime runtime(RuntimeOptions{env.assets.Path(), std::nullopt, true, plan});
    runtime.LoadSceneNow("Look");
    Templates::Instantiate("Prefabs/Block");
    runtime.RunFrames(3);
    // The cast to a reference throws if some other renderer is installed, so the count is known to
    // come from the null renderer.
    const auto& renderer = dynamic_cast<const NullRenderer&>(RenderSystem::Current().Renderer());
    EXPECT_EQ(renderer.FramesRendered(), plan ? 3 : 0);
  }
}

// A load and the new scene's first draw never share a frame: the frame that loads draws
// nothing, the next one draws the new scene.
TEST_F(RenderSystemTest, TheFramesThatLoadAndStartASceneDrawNothing) {
  // LoadSceneNow finishes the load before returning, so the very next frame already draws.
  env.runtime.LoadSceneNow("Look");
  env.runtime.RunFrames(1);
  const auto& renderer = dynamic_cast<const NullRenderer&>(RenderSystem::Current().Renderer());
  ASSERT_EQ(renderer.FramesRendered(), 1);
  EXPECT_TRUE(env.runtime.FrameDrawn());
  // Only requests the scene; the load happens inside the next frame. From here one frame loads,
  // one starts and the third draws.
  World::LoadScene("Look");
  env.runtime.RunFrames(1);
  EXPECT_EQ(renderer.FramesRendered(), 1);
  EXPECT_FALSE(env.runtime.FrameDrawn());
  // Counts the direct load above as well as the requested one.
  EXPECT_EQ(env.runtime.SceneLoads(), 2u);
  env.runtime.RunFrames(1);  // starts the scene
  EXPECT_EQ(renderer.FramesRendered(), 1);
  EXPECT_FALSE(env.runtime.FrameDrawn());
  env.runtime.RunFrames(1);
  EXPECT_EQ(renderer.FramesRendered(), 2);
  EXPECT_TRUE(env.runtime.FrameDrawn());
}

// Follows an unknown name from the builder lookup through the field codec: the final message must
// keep both the field and the rejected mesh name.
TEST_F(RenderSystemTest, UnknownMaterialOrMeshNamesTheField) {
  env.assets.Write("Prefabs/Broken.json", R"({"components": [{"type": "MeshFilter", "_mesh": "Builtin/Teapot"}]})");
  try {
    Templates::Instantiate("Prefabs/Broken");
    // Reached only if Instantiate returns normally, which would otherwise let the test pass
    // without checking a message.
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("field '_mesh'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Builtin/Teapot"), std::string::npos) << e.what();
  }
  env.assets.Write("Prefabs/Broken2.json",
                   R"({"components": [{"type": "MeshRenderer", "_material": "Materials/None"}]})");
  // No Materials/None.json was written, so loading the material fails and the field's failure
  // surfaces as an AssetError.
  EXPECT_THROW(Templates::Instantiate("Prefabs/Broken2"), AssetError);
}

}  // namespace
}  // namespace Engine
