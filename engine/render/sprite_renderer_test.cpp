/*
 * Checks sprite renderers through a whole test runtime: templates are written as asset files,
 * instantiated or built in code, and the result is read back from the mesh filter, the material
 * and the gathered render list. Each test starts from a loaded scene that holds just a camera, so
 * a mesh in the list can only come from the sprite under test.
 */
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/templates.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

class SpriteRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before the first load, which lists the assets folder.
    env.assets.Write("Prefabs/Sign.json", R"({"components": [{"type": "SpriteRenderer",
        "_sprite": "Builtin/LaneMarkings", "_color": "#FF000080", "_pixelsPerUnit": 32}]})");
    // The shared opening of both broken templates; each raw string below adds one bad field and
    // closes the JSON.
    const char* component = R"({"components": [{"type": "SpriteRenderer", )";
    env.assets.Write("Prefabs/BadScale.json", std::string(component) + R"("_pixelsPerUnit": 0}]})");
    env.assets.Write("Prefabs/BadSprite.json", std::string(component) + R"("_sprite": "Textures/Nowhere"}]})");
    env.assets.Write("Scenes/Look.json", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -5], "components": [{"type": "Camera"}]}]})");
    env.runtime.LoadSceneNow("Look");
  }
  Testing::TestRuntime env;
};

// Width and height of the quad a sprite renderer made.
Vec2 QuadSize(const SpriteRenderer& sprite) {
  // The quad is centred on its origin, so the largest x and y are half its size and are doubled on
  // return.
  const auto& vertices = sprite.GetComponent<MeshFilter>()->Mesh()->Vertices();
  float x = 0.0f, y = 0.0f;
  for (const Vec3& v : vertices) {
    x = std::max(x, v.x);
    y = std::max(y, v.y);
  }
  return {2.0f * x, 2.0f * y};
}

TEST_F(SpriteRendererTest, ATemplateSpriteIsAQuadOfItsTexelsDrawnUnlitInItsColour) {
  SceneObject& sign = Templates::Instantiate("Prefabs/Sign", Vec3(0, 0, 2), Math::Identity());
  const auto* sprite = sign.GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  const auto texture = RenderAssets::LoadTexture("Builtin/LaneMarkings");
  EXPECT_EQ(sprite->Sprite(), texture);
  // Halving and doubling a float is exact at these sizes, so the comparison needs no tolerance.
  EXPECT_EQ(QuadSize(*sprite), Vec2(texture->Width() / 32.0f, texture->Height() / 32.0f));
  const RenderList& list = RenderSystem::Current().Gather();
  // An assertion that ends the test, because the next line indexes the first mesh.
  ASSERT_EQ(list.Meshes.size(), 1u);
  const auto& material = *list.Meshes[0].Material;
  EXPECT_EQ(material.ShaderKind(), Material::Kind::Unlit);
  EXPECT_EQ(material.MainTexture(), texture);
  // The template's alpha of 80 in hex is 128 of 255, which is under 1 and so makes the material
  // transparent.
  EXPECT_NEAR(material.Color().a, 128.0f / 255.0f, 1e-6f);
  EXPECT_TRUE(material.IsTransparent());
}

TEST_F(SpriteRendererTest, WithoutASpriteItIsAUnitSquareAndANewSpriteResizesIt) {
  auto& sprite = World::Create("Square").AddComponent<SpriteRenderer>();
  // The quad can be measured at once, so adding the component to a live object has already woken
  // it.
  EXPECT_EQ(QuadSize(sprite), Vec2(1.0f, 1.0f));
  const auto texture = RenderAssets::LoadTexture("Builtin/LaneMarkings");
  sprite.SetSprite(texture);
  EXPECT_EQ(QuadSize(sprite), Vec2(texture->Width() / 100.0f, texture->Height() / 100.0f));
  EXPECT_EQ(sprite.SharedMaterial()->MainTexture(), texture);
  // Hidden with its object, drawn again with it.
  sprite.Owner().SetActive(false);
  EXPECT_TRUE(RenderSystem::Current().Gather().Meshes.empty());
  sprite.Owner().SetActive(true);
  EXPECT_EQ(RenderSystem::Current().Gather().Meshes.size(), 1u);
}

TEST_F(SpriteRendererTest, BadFieldsNameTheField) {
  struct Case {
    const char* path;
    const char* field;
  };
  const Case cases[] = {{"Prefabs/BadScale", "_pixelsPerUnit"}, {"Prefabs/BadSprite", "_sprite"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      Templates::Instantiate(c.path);
      // Reached only when the broken template loads without throwing.
      ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace Engine
