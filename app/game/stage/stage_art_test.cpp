/*
 * Checks the generated stage art by measuring it: winding, bounds, vertex colours and counts. The
 * obstacle cases call StageArt directly, and one helper judges both the near mesh and its far
 * version, so the two must meet the same size and colour rules. The scenery case builds a runtime
 * first and then loads by registered name, which covers the registration as well as the geometry.
 */
#include "app/game/stage/stage_art.h"

#include <gtest/gtest.h>

#include "engine/render/render_assets.h"
#include "engine/testing/test_runtime.h"

namespace App::GameScene::Entities {
namespace {

// Every triangle runs clockwise seen from the side its corners' normals point to.
void ExpectFacesAgreeWithNormals(const Engine::Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& t = mesh.Triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    // The sum of the three corner normals stands for the outward side, so corners with smoothed,
    // slightly different normals still give one direction. A degenerate triangle has a zero cross
    // product and fails too, because the comparison is strict.
    const Vec3 facing = Math::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    EXPECT_GT(Math::Dot(facing, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << mesh.Name() << " triangle " << i / 3;
  }
}

// A block in the colour with a white emblem standing out of both faces.
void ExpectObstacle(const Engine::Mesh& mesh, UnitColor color) {
  EXPECT_TRUE(mesh.Problem().empty()) << mesh.Problem();
  ExpectFacesAgreeWithNormals(mesh);
  const Engine::Bounds& b = mesh.GetBounds();
  const float relief = StageArt::EmblemRelief;
  // Only z grows with the relief: the block alone spans -0.3 to 0.3, and 0.03 on each face makes
  // it -0.33 to 0.33.
  EXPECT_NEAR(b.Min.x, -0.7f, 1e-6f);
  EXPECT_NEAR(b.Max.y, 1.6f, 1e-6f);
  EXPECT_NEAR(b.Min.y, 0.0f, 1e-6f);
  EXPECT_NEAR(b.Min.z, -0.3f - relief, 1e-6f);
  EXPECT_NEAR(b.Max.z, 0.3f + relief, 1e-6f);
  int front = 0, back = 0, block = 0;
  for (std::size_t i = 0; i < mesh.Vertices().size(); ++i) {
    const Vec3& p = mesh.Vertices()[i];
    const Rgba& c = mesh.Colors()[i];
    // Points beyond the block's faces can belong only to an emblem. The 1e-5 of slack keeps the
    // faces' own corners, at 0.3, out of this branch despite rounding.
    if (std::abs(p.z) > 0.3f + 1e-5f) {
      EXPECT_EQ(c, Rgba(1.0f));
      (p.z < 0 ? front : back)++;
    } else if (c != Rgba(1.0f)) {
      // White points lying on the face plane match neither branch and go uncounted, so the block
      // count below covers coloured corners alone.
      EXPECT_EQ(c, ToColor(color));
      ++block;
    }
  }
  EXPECT_EQ(front, back);
  EXPECT_GT(front, 0);
  // Four corners for each face, 6 x 4 = 24, means that neighbouring faces share no vertices and
  // each can keep a flat normal.
  EXPECT_EQ(block, 24);  // the box's six faces
}

class ObstacleMesh : public testing::TestWithParam<UnitColor> {};

TEST_P(ObstacleMesh, IsABlockInItsColourWithAWhiteEmblemOnBothFaces) {
  ExpectObstacle(*StageArt::Obstacle(GetParam()), GetParam());
}

TEST_P(ObstacleMesh, FarAwayIsTheSameBlockWithFewerTriangles) {
  const auto mesh = StageArt::Obstacle(GetParam());
  // Must be an ASSERT, since the next line dereferences the far version.
  ASSERT_TRUE(mesh->FarVersion());
  const Engine::Mesh& far = *mesh->FarVersion();
  ExpectObstacle(far, GetParam());
  EXPECT_LT(far.TriangleCount(), mesh->TriangleCount());
  EXPECT_EQ(mesh->FarVersionBelowPixels(), StageArt::FarObstaclePixels);
}

INSTANTIATE_TEST_SUITE_P(StageArt, ObstacleMesh, testing::Values(UnitColor::Red, UnitColor::Yellow, UnitColor::Green),
                         [](const auto& info) { return UnitColorExtension::Name(info.param); });

TEST(StageArt, EachColourHasAnEmblemOfItsOwnShape) {
  // The emblems differ in their outlines, so in their vertex counts.
  const auto red = StageArt::Obstacle(UnitColor::Red)->Vertices().size();
  const auto yellow = StageArt::Obstacle(UnitColor::Yellow)->Vertices().size();
  const auto green = StageArt::Obstacle(UnitColor::Green)->Vertices().size();
  EXPECT_NE(red, yellow);
  EXPECT_NE(yellow, green);
  EXPECT_NE(red, green);
}

TEST(StageArt, SceneryMeshesAreWellFormedAndRegistered) {
  Engine::Testing::TestRuntime env;
  for (const char* name : {"Builtin/ObstacleRed", "Builtin/ObstacleYellow", "Builtin/ObstacleGreen", "Builtin/Storey",
                           "Builtin/RoofCap", "Builtin/CloudA", "Builtin/CloudB"}) {
    const auto mesh = Engine::RenderAssets::LoadMesh(name);
    EXPECT_TRUE(mesh->Problem().empty()) << name << ": " << mesh->Problem();
    EXPECT_GT(mesh->TriangleCount(), 0) << name;
    ExpectFacesAgreeWithNormals(*mesh);
  }
  const Engine::Bounds storey = Engine::RenderAssets::LoadMesh("Builtin/Storey")->GetBounds();
  // Exact comparison is possible because 5 and 12 have exact float values, while 0.7 and 1.6 above
  // need a tolerance.
  EXPECT_EQ(storey.Min, Vec3(-5, 0, -5));
  EXPECT_EQ(storey.Max, Vec3(5, 12, 5));
  for (const char* name : {"Builtin/RunWayLanes", "Builtin/GoalChecker", "Builtin/GoalTiles", "Builtin/Windows"}) {
    EXPECT_GT(Engine::RenderAssets::LoadTexture(name)->Width(), 0) << name;
  }
}

}  // namespace
}  // namespace App::GameScene::Entities
