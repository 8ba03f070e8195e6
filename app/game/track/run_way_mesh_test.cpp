// The runway's generated geometry: surface, skirts, goal line and goal floor.
#include <cmath>

#include <gtest/gtest.h>

#include "app/game/track/run_way.h"
#include "app/game/track/track_testing.h"
#include "engine/core/templates.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/testing/case_name.h"
#include "math/quat.h"

namespace App::GameScene::Entities {
namespace {

using Testing::ControlPoint;

// Builds a whole track through the template system and checks the meshes it leaves behind. The
// test framework makes a new fixture for each test, so assets and objects written by one are not
// seen by the next.
class RunWayMeshTest : public testing::Test {
 protected:
  RunWay& Build(const std::vector<ControlPoint>& points) {
    // The materials and the track template must be written before Instantiate, which reads them.
    env.assets.Write("Materials/Surface.json", R"({"Shader": "Lit"})");
    env.assets.Write("Materials/Skirt.json", R"({"Shader": "Lit", "Color": "#202020"})");
    env.assets.Write("Materials/Goal.json", R"({"Shader": "Unlit"})");
    Testing::WriteTrack(env.assets, points,
                        {{"_material", "Materials/Surface"},
                         {"_sideWallMaterial", "Materials/Skirt"},
                         {"_goalMaterial", "Materials/Goal"}});
    // The runway sits under a stage object, as in a stage template.
    stage = &Engine::World::Create("Stage");
    RunWay& runWay = *Engine::Templates::Instantiate("Prefabs/Track", &stage->GetNode()).GetComponent<RunWay>();
    // Instantiating only fills in the fields; the meshes, the child object and the goal objects
    // appear with this explicit call.
    runWay.Create();
    return runWay;
  }
  // The object must already carry a filter with a mesh, so this is for use after Build.
  static const Engine::Mesh& MeshOf(const Engine::SceneObject& object) {
    return *object.GetComponent<Engine::MeshFilter>()->Mesh();
  }
  // Create returns none of the objects it makes, so the tests find them by name in the scene
  // graph.
  Engine::SceneObject& Named(const char* name) {
    Engine::SceneObject* found = env.runtime.Graph().FindByName(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  Engine::Testing::TestRuntime env;
  Engine::SceneObject* stage = nullptr;
};

// The samples are counted by hand for each length, so the test doesn't repeat the stepping loop it
// checks.
struct CountCase {
  const char* name;
  float length;
  int samples;
};

class SurfaceCounts : public RunWayMeshTest, public testing::WithParamInterface<CountCase> {};

TEST_P(SurfaceCounts, SampleEveryFourUnitsFromMinusTwentyAndOnceAtLength) {
  const RunWay& runWay = Build(Testing::Straight(GetParam().length));
  ASSERT_NEAR(runWay.Length(), GetParam().length, 1e-4f);
  const Engine::Mesh& surface = MeshOf(runWay.Owner());
  const int samples = GetParam().samples;
  // Each sample adds a left and a right vertex, and each step between samples adds two triangles,
  // or six indices.
  EXPECT_EQ(surface.Vertices().size(), static_cast<std::size_t>(2 * samples));
  EXPECT_EQ(surface.Triangles().size(), static_cast<std::size_t>(6 * (samples - 1)));
  EXPECT_EQ(surface.Normals().size(), surface.Vertices().size());
  // Along +z the centre of each vertex pair is its sample distance.
  for (int s = 0; s < samples; ++s) {
    const float z = (surface.Vertices()[2 * s].z + surface.Vertices()[2 * s + 1].z) / 2;
    // The last sample is held to Length, not to the regular step. At length 30, sample 12 is at 28
    // and sample 13 at 30, where the formula would give 32; at length 40, sample 15 is at 40
    // either way.
    const float expected = s + 1 == samples ? runWay.Length() : -20.0f + 4.0f * s;
    EXPECT_NEAR(z, expected, 1e-4f) << "sample " << s;
  }
  const Engine::Mesh& skirts = MeshOf(Named("SideWall"));
  // Both edges get a top and a bottom vertex, so the skirts have twice the surface's vertices and,
  // with two walls per step, twice its indices.
  EXPECT_EQ(skirts.Vertices().size(), static_cast<std::size_t>(4 * samples));
  EXPECT_EQ(skirts.Triangles().size(), static_cast<std::size_t>(12 * (samples - 1)));
  EXPECT_TRUE(surface.Problem().empty()) << surface.Problem();
  EXPECT_TRUE(skirts.Problem().empty()) << skirts.Problem();
}

// 30: -20 .. 28 and 30 (14 samples: 28 vertices, 78 indices; skirts 56 and 156).
// 40: -20 .. 40 in full steps (16 samples), 40 not sampled twice.
INSTANTIATE_TEST_SUITE_P(RunWay, SurfaceCounts,
                         testing::Values(CountCase{"Length30", 30.0f, 14}, CountCase{"Length40", 40.0f, 16}),
                         Engine::Testing::CaseName{});

TEST_F(RunWayMeshTest, SurfaceUvRunsAcrossInUAndAlternatesInV) {
  const Engine::Mesh& surface = MeshOf(Build(Testing::Straight(40.0f)).Owner());
  const auto& uv = surface.Uv();
  ASSERT_EQ(uv.size(), surface.Vertices().size());
  // The v value depends on the sample's index and not on its distance, so a shorter last step
  // would still get a full 0 or 1.
  for (std::size_t s = 0; 2 * s < uv.size(); ++s) {
    const float v = s % 2 == 0 ? 0.0f : 1.0f;
    EXPECT_EQ(uv[2 * s], Vec2(0, v)) << "left of sample " << s;
    EXPECT_EQ(uv[2 * s + 1], Vec2(1, v)) << "right of sample " << s;
  }
}

TEST_F(RunWayMeshTest, SurfaceTrianglesFaceUpWithTheLeftEdgeOnTheRunnersLeft) {
  const Engine::Mesh& surface = MeshOf(Build(Testing::Straight(40.0f)).Owner());
  const auto& v = surface.Vertices();
  EXPECT_NEAR(v[0].x, -3.0f, 1e-5f);  // width 6, left is -x along +z
  EXPECT_NEAR(v[1].x, 3.0f, 1e-5f);
  const auto& t = surface.Triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    // The cross product of two edges shows which way the winding faces. The first triangle uses
    // vertices 0, 2, 1, and its edges (0,0,4) and (6,0,0) give (0,24,0), which is up.
    const Vec3 facing = Math::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    EXPECT_GT(facing.y, 0.0f) << "triangle " << i / 3;
  }
}

TEST_F(RunWayMeshTest, SkirtsHangSixBelowAndFaceOutwardWithFixedNormalsOnATurningTrack) {
  // Heading +z, then turning to +x and banked.
  Build({{Vec3(0, 0, 0)},
         {Vec3(0, 0, 20)},
         {Vec3(20, 2, 40), Vec3(0, 45, -15)},
         {Vec3(40, 2, 40), Vec3(0, 90, -10)},
         {Vec3(60, 2, 40), Vec3(0, 90, 0)}});
  const Engine::Mesh& skirts = MeshOf(Named("SideWall"));
  const auto& v = skirts.Vertices();
  const auto& n = skirts.Normals();
  for (std::size_t s = 0; 4 * s < v.size(); ++s) {
    EXPECT_EQ(n[4 * s], Vec3(-1, 0, 0));
    EXPECT_EQ(n[4 * s + 1], Vec3(-1, 0, 0));
    EXPECT_EQ(n[4 * s + 2], Vec3(1, 0, 0));
    EXPECT_EQ(n[4 * s + 3], Vec3(1, 0, 0));
    // The drop is along world y even where the track is banked. Exact comparison works because the
    // mesh is built with the same subtraction.
    EXPECT_EQ(v[4 * s + 1], v[4 * s] - Vec3(0, 6, 0));
    EXPECT_EQ(v[4 * s + 3], v[4 * s + 2] - Vec3(0, 6, 0));
  }
  EXPECT_EQ(Named("SideWall").GetNode().Parent(), &Named("Track").GetNode());
}

TEST_F(RunWayMeshTest, SkirtTrianglesFaceAwayFromTheTrack) {
  Build(Testing::Straight(40.0f));
  const Engine::Mesh& skirts = MeshOf(Named("SideWall"));
  const auto& v = skirts.Vertices();
  const auto& t = skirts.Triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const Vec3 facing = Math::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    const float side = v[t[i]].x;  // left skirt at -3, right at +3
    // The sign of x tells the walls apart. A left triangle has edges (0,0,-4) and (0,-6,0), so
    // facing.x = -24, and times -3 that is positive; on the right both factors are positive.
    EXPECT_GT(facing.x * side, 0.0f) << "triangle " << i / 3;
  }
}

TEST_F(RunWayMeshTest, GoalLineFloatsAboveTheLastTwoUnitsWithThePathNormals) {
  // The bend climbs and banks at its end, so the two ends of the line have different normals and
  // sides, and a mix-up between them would show.
  const std::vector<ControlPoint> bend = {{Vec3(0, 0, 0)}, {Vec3(0, 0, 20)}, {Vec3(10, 3, 35), Vec3(0, 30, -12)}};
  const RunWay& runWay = Build(bend);
  Engine::SceneObject& line = Named("GoalLine");
  // The line is a sibling of the track, not its child, unlike the skirts.
  EXPECT_EQ(line.GetNode().Parent(), &stage->GetNode());
  EXPECT_EQ(line.GetNode().Position(), Vec3(0.0f));
  const Engine::Mesh& mesh = MeshOf(line);
  ASSERT_EQ(mesh.Vertices().size(), 4u);
  const PositionInfo a = runWay.GetPointAt(runWay.Length() - 2.0f);
  const PositionInfo b = runWay.GetPointAt(runWay.Length());
  // The expected side is worked out here from the sampled pose, with 3 as half the width of 6, so
  // an error in the runway's own side vector would show.
  const auto side = [&](const PositionInfo& p) { return Math::Normalize(Math::Cross(p.Forward, p.Normal)) * 3.0f; };
  const Vec3 lift(0, 0.015f, 0);
  const std::vector<Vec3> expected = {a.Position + side(a) + lift, a.Position - side(a) + lift,
                                      b.Position + side(b) + lift, b.Position - side(b) + lift};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(Math::Distance(mesh.Vertices()[i], expected[i]), 0.0f, 1e-4f) << i;
  }
  EXPECT_EQ(mesh.Normals(), (std::vector<Vec3>{a.Normal, a.Normal, b.Normal, b.Normal}));
  EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
  EXPECT_EQ(mesh.Uv(), (std::vector<Vec2>{Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}));
}

TEST_F(RunWayMeshTest, GoalFloorStandsAtTheGoalFacingTheLevelledDirection) {
  const RunWay& runWay = Build({{Vec3(0, 0, 0)}, {Vec3(0, 0, 20)}, {Vec3(20, 5, 40), Vec3(0, 45, 0)}});
  Engine::SceneObject& floor = Named("GoalFloor");
  // The floor stays a root object even though the runway itself sits under the stage.
  EXPECT_EQ(floor.GetNode().Parent(), nullptr);
  const PositionInfo b = runWay.GetPointAt(runWay.Length());
  EXPECT_NEAR(Math::Distance(floor.GetNode().Position(), b.Position), 0.0f, 1e-4f);
  // The last leg runs from (0,0,20) to (20,5,40), so forward at the goal is (20,5,20). Levelled
  // and normalised, it is about (0.707,0,0.707).
  const Vec3 level = Math::Normalize(Vec3(b.Forward.x, 0, b.Forward.z));
  EXPECT_NEAR(Math::Distance(floor.GetNode().Forward(), level), 0.0f, 1e-5f);
  EXPECT_NEAR(Math::Distance(floor.GetNode().Up(), Vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(RunWayMeshTest, SurfaceCarriesTheMaterialsAndACollider) {
  RunWay& runWay = Build(Testing::Straight(40.0f));
  const auto* collider = runWay.GetComponent<Engine::MeshCollider>();
  ASSERT_NE(collider, nullptr);
  // The collider must hold the very mesh that is drawn, which depends on it being added after the
  // filter has its mesh.
  EXPECT_EQ(collider->SharedMesh(), runWay.GetComponent<Engine::MeshFilter>()->Mesh());
  EXPECT_EQ(runWay.GetComponent<Engine::MeshRenderer>()->SharedMaterial(),
            Engine::RenderAssets::LoadMaterial("Materials/Surface"));
  EXPECT_EQ(Named("SideWall").GetComponent<Engine::MeshRenderer>()->SharedMaterial(),
            Engine::RenderAssets::LoadMaterial("Materials/Skirt"));
  EXPECT_EQ(Named("GoalLine").GetComponent<Engine::MeshRenderer>()->SharedMaterial(),
            Engine::RenderAssets::LoadMaterial("Materials/Goal"));
  // Only the running surface takes part in collisions; the goal line and the skirts are there to
  // be seen.
  EXPECT_EQ(Named("GoalLine").GetComponent<Engine::MeshCollider>(), nullptr);
  EXPECT_EQ(Named("SideWall").GetComponent<Engine::MeshCollider>(), nullptr);
}

}  // namespace
}  // namespace App::GameScene::Entities
