/*
 * Checks how DrawPlan::Build sorts a list of mesh draws into opaque batches, blended single draws
 * and refusals. Each test puts its list together from the fixture's meshes and materials, calls
 * Build once with a camera position and compares the plan with orders worked out by hand. The
 * expected numbers in Draws are positions in the test's own list, so reordering a list changes
 * them. Batches are told apart by the addresses of their mesh and material, which is why the tests
 * share the fixture's objects instead of making equal ones.
 */
#include "engine/render/draw_plan.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_factory.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

// GoogleTest makes a new fixture object for each test, so a test that changes a mesh or material
// cannot affect another.
class DrawPlanTest : public ::testing::Test {
 protected:
  // Moves the mesh along z only and leaves the colour override empty, so the material's own alpha
  // decides whether the draw is blended.
  MeshDraw Draw(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, float z = 0.0f) {
    return {mesh, material, glm::translate(glm::mat4(1.0f), Vec3(0, 0, z)), {}};
  }

  std::shared_ptr<Mesh> box = MeshFactory::Box(Vec3(1.0f));
  std::shared_ptr<Mesh> strip = MeshFactory::Strip(4, 0, 8, 4);
  std::shared_ptr<Material> red = Material::Create(Material::Kind::Lit, Rgba(1, 0, 0, 1));
  std::shared_ptr<Material> green = Material::Create(Material::Kind::Lit, Rgba(0, 1, 0, 1));
  // Alpha 0.5 sends this material's draws to the blended list; red and green, with alpha 1, stay
  // opaque.
  std::shared_ptr<Material> glass = Material::Create(Material::Kind::Lit, Rgba(1, 1, 1, 0.5f));
};

TEST_F(DrawPlanTest, GroupsByMeshAndMaterialInOrderOfFirstAppearanceAtEqualDistances) {
  const std::vector<MeshDraw> draws{Draw(box, red), Draw(box, green), Draw(strip, red),
                                    Draw(box, red), Draw(box, green), Draw(box, red)};
  const DrawPlan plan = DrawPlan::Build(draws, Vec3(0.0f));
  // ASSERT leaves the test when the count is wrong, so the indexing below cannot run past the end.
  ASSERT_EQ(plan.Opaque.size(), 3u);
  EXPECT_EQ(plan.Opaque[0].MeshData, box.get());
  EXPECT_EQ(plan.Opaque[0].MaterialData, red.get());
  EXPECT_EQ(plan.Opaque[0].Draws, (std::vector<std::uint32_t>{0, 3, 5}));
  EXPECT_EQ(plan.Opaque[1].Draws, (std::vector<std::uint32_t>{1, 4}));
  EXPECT_EQ(plan.Opaque[2].MeshData, strip.get());
  EXPECT_EQ(plan.Opaque[2].Draws, (std::vector<std::uint32_t>{2}));
  EXPECT_TRUE(plan.Transparent.empty());
  EXPECT_TRUE(plan.Rejected.empty());
}

// With a box one unit wide, the nearest faces are 1.5 (draw 3) and 29.5 (draw 1) away for green,
// and 14.5, 21.5 and 39.5 (draws 2, 4 and 0) for red. Green leads because of draw 3 alone,
// although its other box is farther than two of the red ones.
TEST_F(DrawPlanTest, OpaqueDrawsGoNearToFarAndBatchesByTheirNearestDraw) {
  // Seen from z = -10: red boxes at 30, 5 and 12, green ones at 20 and -8 (behind is near too).
  const std::vector<MeshDraw> draws{Draw(box, red, 30), Draw(box, green, 20), Draw(box, red, 5), Draw(box, green, -8),
                                    Draw(box, red, 12)};
  const DrawPlan plan = DrawPlan::Build(draws, Vec3(0, 0, -10));
  ASSERT_EQ(plan.Opaque.size(), 2u);
  EXPECT_EQ(plan.Opaque[0].MaterialData, green.get());
  EXPECT_EQ(plan.Opaque[0].Draws, (std::vector<std::uint32_t>{3, 1}));
  EXPECT_EQ(plan.Opaque[1].MaterialData, red.get());
  EXPECT_EQ(plan.Opaque[1].Draws, (std::vector<std::uint32_t>{2, 4, 0}));
}

TEST_F(DrawPlanTest, ALongMeshIsAsNearAsItsNearestPartAndTexturedBatchesGoLast) {
  // Seen from 2 above the origin: a runway-like box from z = -10 to 210 (its centre 100 away)
  // under the camera, a green box 5 ahead, a textured box 3 ahead and a red one 40 ahead.
  auto lanes = Material::Create(Material::Kind::Lit);
  lanes->SetMainTexture(Texture::Create(2, 2, std::vector<std::uint8_t>(16, 255)));
  MeshDraw runway = Draw(box, red);
  // The scale applies first, about the box's own centre, and the move after it: half of 220 either
  // side of 100 gives z from -10 to 210. The top is at y = 0.5, so the camera at y = 2 is only 1.5
  // from the runway, while its centre is farther than the green box at 5.
  runway.World = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(0, 0, 100)), Vec3(4, 1, 220));
  const std::vector<MeshDraw> draws{Draw(box, lanes, 3), Draw(box, green, 40), runway, Draw(box, green, 5)};
  const DrawPlan plan = DrawPlan::Build(draws, Vec3(0, 2, 0));
  ASSERT_EQ(plan.Opaque.size(), 3u);
  EXPECT_EQ(plan.Opaque[0].MaterialData, red.get());
  EXPECT_EQ(plan.Opaque[1].MaterialData, green.get());
  EXPECT_EQ(plan.Opaque[1].Draws, (std::vector<std::uint32_t>{3, 1}));
  // The textured box is nearer than both green ones, yet comes last: having no texture outranks
  // distance between batches.
  EXPECT_EQ(plan.Opaque[2].MaterialData, lanes.get());
}

TEST_F(DrawPlanTest, EqualButDistinctMaterialsAreSeparateBatches) {
  // Two copies of one material may diverge at any time; they never share a batch.
  const std::vector<MeshDraw> draws{Draw(box, red), Draw(box, red->Copy())};
  EXPECT_EQ(DrawPlan::Build(draws, Vec3(0.0f)).Opaque.size(), 2u);
}

// The alpha that counts is the override's when there is one: faded turns the opaque red into a
// blended draw. The centres are 2, 5, 9 and 30 away for draws 0, 1, 2 and 4, which gives the order
// 4, 2, 1, 0. Draw 4 lies at z = -30, so distance is measured without regard to direction.
TEST_F(DrawPlanTest, BlendedDrawsGoOneByOneFarthestFirst) {
  MeshDraw faded = Draw(box, red, 5.0f);
  faded.ColorOverride = Rgba(1, 0, 0, 0.25f);
  MeshDraw opaqueOverride = Draw(box, red, 1.0f);
  opaqueOverride.ColorOverride = Rgba(0, 0, 1, 1);
  const std::vector<MeshDraw> draws{Draw(box, glass, 2.0f), faded, Draw(box, glass, 9.0f), opaqueOverride,
                                    Draw(box, glass, -30.0f)};
  const DrawPlan plan = DrawPlan::Build(draws, Vec3(0.0f));
  ASSERT_EQ(plan.Opaque.size(), 1u);
  EXPECT_EQ(plan.Opaque[0].Draws, (std::vector<std::uint32_t>{3}));
  ASSERT_EQ(plan.Transparent.size(), 4u);
  std::vector<std::uint32_t> order;
  for (const DrawBatch& b : plan.Transparent) {
    // The three glass draws share mesh and material but must stay apart, since merging them would
    // lose the order by depth.
    ASSERT_EQ(b.Draws.size(), 1u);
    order.push_back(b.Draws[0]);
  }
  EXPECT_EQ(order, (std::vector<std::uint32_t>{4, 2, 1, 0}));
}

TEST_F(DrawPlanTest, RefusedDrawsKeepTheirReasonAndEmptyMeshesAreSkipped) {
  auto broken = std::make_shared<Mesh>("Broken");
  broken->SetVertices({{0, 0, 0}});
  // The mesh has one vertex, so 0 is the only valid index and 4 points past the end.
  broken->SetTriangles({0, 0, 4});
  auto sky = Material::Create(Material::Kind::SkyGradient);
  const std::vector<MeshDraw> draws{Draw(nullptr, red),
                                    Draw(box, nullptr),
                                    Draw(broken, red),
                                    Draw(box, sky),
                                    Draw(std::make_shared<Mesh>("Empty"), red),
                                    Draw(box, red)};
  const DrawPlan plan = DrawPlan::Build(draws, Vec3(0.0f));
  // Six draws go in and four are refused. The empty mesh at index 4 is neither refused nor
  // batched, and the good draw keeps its index 5 from the full list.
  ASSERT_EQ(plan.Rejected.size(), 4u);
  EXPECT_EQ(plan.Rejected[0].Reason, "no mesh");
  EXPECT_EQ(plan.Rejected[1].Reason, "mesh \"Box\" has no material");
  EXPECT_NE(plan.Rejected[2].Reason.find("mesh \"Broken\": triangle index 4"), std::string::npos);
  EXPECT_NE(plan.Rejected[3].Reason.find("is a sky material"), std::string::npos);
  ASSERT_EQ(plan.Opaque.size(), 1u);
  EXPECT_EQ(plan.Opaque[0].Draws, (std::vector<std::uint32_t>{5}));
}

}  // namespace
}  // namespace Engine
