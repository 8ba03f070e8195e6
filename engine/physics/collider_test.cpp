/*
 * Tests colliders through what rays meet, mostly without looking at the physics records. One
 * fixture lays out a small course and checks layers, triggers, reach, mesh changes and removal;
 * the other checks how scale, centre and pose shape a collider, and how sizes are read and
 * refused. Expected distances are worked out by hand from the layout, so moving an object or
 * changing a default size means working them out again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/physics/physics_testing.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

const std::uint32_t RunWay = Layers::Mask(Layers::RunWaySurface);
const std::uint32_t Default = Layers::Mask(Layers::Default);

// Turns a miss into a name too, so one comparison covers both outcomes and a failure prints what
// was struck.
std::string HitName(const std::optional<RaycastHit>& hit) { return hit ? hit->collider->Owner().Name() : "(miss)"; }

// A course in miniature: a solid block and a trigger gate ahead on the runway layer, a crate
// on the default layer beside them, and a road strip (a mesh collider over a MeshFilter mesh).
class RaycastTest : public ::testing::Test {
 protected:
  // The block spans z 9 to 11 and y 0 to 2, and the gate z 4 to 6 in front of it. The road lies at
  // y = 0, from x -2 to 2 and z 20 to 40. The crate is given no layer, which leaves it on the
  // default one.
  void SetUp() override {
    Testing::AddCollider<BoxCollider>("Block", {0, 1, 10}, [](BoxCollider& b) {
      b.SetSize({2, 2, 2});
      b.Owner().SetLayer(Layers::RunWaySurface);
    });
    Testing::AddCollider<BoxCollider>("Gate", {0, 1, 5}, [](BoxCollider& b) {
      b.SetSize({2, 2, 2});
      b.SetTrigger(true);
      b.Owner().SetLayer(Layers::RunWaySurface);
    });
    Testing::AddCollider<BoxCollider>("Crate", {5, 1, 10}, [](BoxCollider& b) { b.SetSize({2, 2, 2}); });
    SceneObject& road = World::Create("Road");
    road.SetLayer(Layers::RunWaySurface);
    road.AddComponent<MeshFilter>().SetMesh(MeshFactory::Strip(4, 20, 40, 1));
    roadCollider = &road.AddComponent<MeshCollider>();
  }

  Testing::TestRuntime env;
  MeshCollider* roadCollider = nullptr;
};

// Each row changes one thing about a ray. From z = 0 the block's near face is 9 away, so a reach
// of 9.01 hits and 8.9 misses, while the gate's face at 4 must be passed over. The slanted ray
// drops 4 while moving 4 forward, so it travels 4 times the square root of 2 and lands at z = 31.
TEST_F(RaycastTest, NearestNonTriggerHitOnTheMaskedLayers) {
  struct Case {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    std::string hit;  // object name, or "(miss)"
    float distance;
    Vec3 normal;
  };
  const Case cases[] = {
      {"through the trigger onto the block", {0, 1, 0}, {0, 0, 1}, 100, RunWay, "Block", 9, {0, 0, -1}},
      {"an unnormalised direction", {0, 1, 0}, {0, 0, 7}, 100, RunWay, "Block", 9, {0, 0, -1}},
      {"block just within reach", {0, 1, 0}, {0, 0, 1}, 9.01f, RunWay, "Block", 9, {0, 0, -1}},
      {"block beyond reach", {0, 1, 0}, {0, 0, 1}, 8.9f, RunWay, "(miss)", 0, {}},
      {"block on a layer the mask lacks", {0, 1, 0}, {0, 0, 1}, 100, Default, "(miss)", 0, {}},
      {"crate on the default layer", {5, 1, 0}, {0, 0, 1}, 100, Default, "Crate", 9, {0, 0, -1}},
      {"crate with the runway mask", {5, 1, 0}, {0, 0, 1}, 100, RunWay, "(miss)", 0, {}},
      {"block top from above", {0, 5, 10}, {0, -1, 0}, 100, Layers::All, "Block", 3, {0, 1, 0}},
      {"road from above: its front face", {0, 10, 30}, {0, -1, 0}, 40, RunWay, "Road", 10, {0, 1, 0}},
      {"road from below: faces the ray", {0, -3, 30}, {0, 1, 0}, 40, RunWay, "Road", 3, {0, -1, 0}},
      {"slanted onto the road", {0, 4, 27}, {0, -1, 1}, 40, RunWay, "Road", 4 * 1.41421356f, {0, 1, 0}},
      {"road out of reach", {0, 10, 30}, {0, -1, 0}, 9.5f, RunWay, "(miss)", 0, {}},
      {"beside the road", {3, 10, 30}, {0, -1, 0}, 40, RunWay, "(miss)", 0, {}},
      {"road with the default mask", {0, 10, 30}, {0, -1, 0}, 40, Default, "(miss)", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask);
    ASSERT_EQ(HitName(hit), c.hit);
    // Rows that expect a miss hold only fillers for distance and normal, and there is no hit to
    // read.
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The distance counts in world units whatever the direction's length: for {0, 0, 7} the point
    // is still {0, 1, 9}, not seven times as far.
    const Vec3 expectedPoint = c.origin + Math::Normalize(c.direction) * c.distance;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hit->point[axis], expectedPoint[axis], 1e-3f);
      EXPECT_NEAR(hit->normal[axis], c.normal[axis], 1e-4f);
    }
  }
}

TEST_F(RaycastTest, MeshColliderTakesTheMeshOfItsFilter) {
  EXPECT_EQ(roadCollider->SharedMesh(), roadCollider->GetComponent<MeshFilter>()->Mesh());
  // The collider is listed before the filter on purpose: it must find the mesh whichever order the
  // components come in.
  env.assets.Write("Prefabs/Pillar.json", R"({"layer": "RunWaySurface", "scale": [1, 4, 1], "components": [
      {"type": "MeshCollider"}, {"type": "MeshFilter", "_mesh": "Builtin/Box"}]})");
  SceneObject& pillar = Templates::Instantiate("Prefabs/Pillar", {-6, 0, 0}, Math::Identity());
  ASSERT_TRUE(pillar.GetComponent<MeshCollider>()->SharedMesh());
  // At y = 1.5 the ray meets the pillar only because of its scale: a unit box stretched by 4
  // reaches y = 2, an unstretched one 0.5. The near face is at z = -0.5, hence 4.5 from z = -5.
  const auto side = Physics::Raycast({-6, 1.5f, -5}, {0, 0, 1}, 10, RunWay);
  EXPECT_EQ(HitName(side), "Pillar");
  EXPECT_NEAR(side->distance, 4.5f, 1e-4f);
  // From y = 10 down to the scaled top at y = 2.
  const auto top = Physics::Raycast({-6, 10, 0}, {0, -1, 0}, 20, RunWay);
  EXPECT_NEAR(top->distance, 8.0f, 1e-4f);
}

// Edits the mesh's data in place and never calls SetMesh, so the collider has to notice the change
// itself. The road rises from y = 0 to 2, which shortens the ray from 10 to 8.
TEST_F(RaycastTest, ChangedMeshIsTakenUp) {
  roadCollider->SharedMesh()->SetVertices([&] {
    auto vertices = roadCollider->SharedMesh()->Vertices();
    for (Vec3& v : vertices) v.y += 2.0f;
    return vertices;
  }());
  const auto hit = Physics::Raycast({0, 10, 30}, {0, -1, 0}, 40, RunWay);
  EXPECT_NEAR(hit->distance, 8.0f, 1e-4f);
}

TEST_F(RaycastTest, CollidersLeaveTheWorldAtOnceWhenDisabled) {
  Collider& block = *World::FindFirst<BoxCollider>();
  // The search could return the gate or the crate, both box colliders too; the rest of the test
  // means nothing unless it found the block.
  ASSERT_EQ(block.Owner().Name(), "Block");
  // With the block gone nothing else can be struck: the gate is a trigger, the crate stands aside
  // on another layer, and the ray runs level above the road.
  auto ahead = [] { return HitName(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, RunWay)); };
  // No frame or step runs between these switches and the rays, so a removal or return that waited
  // for the next step would fail here.
  block.SetEnabled(false);
  EXPECT_EQ(ahead(), "(miss)");
  block.SetEnabled(true);
  EXPECT_EQ(ahead(), "Block");
  block.Owner().SetActive(false);
  EXPECT_EQ(ahead(), "(miss)");
  block.Owner().SetActive(true);
  EXPECT_EQ(ahead(), "Block");
  World::Destroy(block.Owner());
  // Destruction, unlike disabling, is given a frame to take effect. The block reference must not
  // be used from here on.
  env.runtime.RunFrames(1);
  EXPECT_EQ(ahead(), "(miss)");
}

TEST_F(RaycastTest, MeshColliderWithoutAMeshIsReportedAndCollidesWithNothing) {
  LogCapture log;
  SceneObject& bare = World::Create("Bare");
  bare.SetLayer(Layers::RunWaySurface);
  bare.GetNode().SetPosition({0, 0, 100});
  MeshCollider& collider = bare.AddComponent<MeshCollider>();
  // Two frames, so that a warning repeated every frame would be counted twice.
  env.runtime.RunFrames(2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"Bare\" has no mesh"), 1);
  EXPECT_FALSE(Physics::Raycast({0, 10, 100}, {0, -1, 0}, 20, RunWay));
  // A mesh set after the start brings the collider into play without a further frame. The strip
  // runs from z -1 to 1 about the object, so it lies under the ray at z = 100.
  collider.SetMesh(MeshFactory::Strip(2, -1, 1, 1));
  EXPECT_EQ(HitName(Physics::Raycast({0, 10, 100}, {0, -1, 0}, 20, RunWay)), "Bare");
  auto broken = std::make_shared<Mesh>("Broken");
  broken->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  // Three vertices allow indices 0 to 2, so 7 points outside them. The mesh must be refused with a
  // warning, and the strip set before must not linger as the shape.
  broken->SetTriangles({0, 2, 7});
  collider.SetMesh(broken);
  EXPECT_EQ(log.Count(LogLevel::Warning, "triangle index 7"), 1);
  EXPECT_FALSE(Physics::Raycast({0, 10, 100}, {0, -1, 0}, 20, RunWay));
}

// A direction without length and a reach of zero or less give a miss. An infinite reach is valid
// and still finds the block.
TEST_F(RaycastTest, BadRaysAreRefusedWithAMessage) {
  LogCapture log;
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, 100));
  EXPECT_EQ(log.Count(LogLevel::Warning, "direction"), 1);
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 0));
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, -5));
  EXPECT_EQ(HitName(Physics::Raycast({0, 1, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), RunWay)), "Block");
}

// Shapes under a scaled, moved parent, with rotated centres: where rays meet their surfaces.
class ColliderShapeTest : public ::testing::Test {
 protected:
  Testing::TestRuntime env;
};

// Each shape hangs from a parent 10 ahead that carries the scale. The box of depth 3 scaled by 2
// has its face 3 before its centre, so the ray runs 7. The sphere of radius 1 under {1, 3, 2}
// grows to radius 3, also 7. The centre {0, 0, 1} turned by 90 degrees lands at x = 1, where the
// ray starts, so 9.5 remains to the unit box.
TEST_F(ColliderShapeTest, NodeScaleCentreAndPoseShapeTheCollider) {
  enum class Kind { Box, Sphere, Capsule };
  struct Case {
    const char* what;
    Kind kind;
    Vec3 size;  // box size; sphere radius in x; capsule radius and height in x and y
    Vec3 center;
    Vec3 parentScale;
    float yaw;
    Vec3 origin;
    Vec3 direction;
    float distance;
  };
  const Vec3 ahead(0, 0, 1), down(0, -1, 0), above(0, 10, 10), zero(0.0f);
  const Case cases[] = {
      {"unit box", Kind::Box, {1, 1, 1}, zero, {1, 1, 1}, 0, zero, ahead, 9.5f},
      {"box scaled by the parent", Kind::Box, {1, 2, 3}, zero, {2, 2, 2}, 0, zero, ahead, 7.0f},
      {"box top scaled", Kind::Box, {1, 2, 3}, zero, {2, 2, 2}, 0, above, down, 8.0f},
      {"sphere takes the largest scale", Kind::Sphere, {1, 0, 0}, zero, {1, 3, 2}, 0, zero, ahead, 7.0f},
      {"capsule side", Kind::Capsule, {0.5f, 4, 0}, zero, {1, 1, 1}, 0, {0, 1.5f, 0}, ahead, 9.5f},
      {"capsule is upright: its top", Kind::Capsule, {0.5f, 4, 0}, zero, {1, 1, 1}, 0, above, down, 8.0f},
      {"capsule height scaled", Kind::Capsule, {0.5f, 4, 0}, zero, {1, 2, 1}, 0, above, down, 6.0f},
      {"centre turned with the node", Kind::Box, {1, 1, 1}, {0, 0, 1}, {1, 1, 1}, 90, {1, 0, 0}, ahead, 9.5f},
      {"centre scaled", Kind::Sphere, {0.5f, 0, 0}, {0, 1, 0}, {1, 2, 1}, 0, above, down, 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The parent sits at z = 10; the shape at its local origin.
    SceneObject& parent = World::Create("Parent");
    parent.GetNode().SetLocalScale(c.parentScale);
    parent.GetNode().SetPosition({0, 0, 10});
    SceneObject& child = World::Create("Shape", &parent.GetNode());
    child.GetNode().SetLocalRotation(Math::Euler(0, c.yaw, 0));
    Collider* collider = nullptr;
    switch (c.kind) {
      case Kind::Box:
        collider = &child.AddComponent<BoxCollider>();
        // The size and the centre are set once the component is already on its object, so these
        // rows depend on the setters' Rebuild as well.
        static_cast<BoxCollider*>(collider)->SetSize(c.size);
        break;
      case Kind::Sphere:
        collider = &child.AddComponent<SphereCollider>();
        static_cast<SphereCollider*>(collider)->SetRadius(c.size.x);
        break;
      case Kind::Capsule:
        collider = &child.AddComponent<CapsuleCollider>();
        static_cast<CapsuleCollider*>(collider)->SetSize(c.size.x, c.size.y);
        break;
    }
    collider->SetCenter(c.center);
    const auto hit = Physics::Raycast(c.origin, c.direction, 100);
    ASSERT_EQ(HitName(hit), "Shape");
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Takes this row's shape out of the world; otherwise the next row's ray could strike it first.
    parent.SetActive(false);
  }
}

// The runner's own local position never changes after it is made; only the dolly moves. With
// radius 0.5 its front is at 20 - 0.5 = 19.5.
TEST_F(ColliderShapeTest, ColliderFollowsNodeMovedByItsParent) {
  Testing::PhysicsClock clock(env.runtime);
  SceneObject& dolly = World::Create("Dolly");
  auto& runner = Testing::AddCollider<CapsuleCollider>(
      "Runner", {1.75f, 1, 0}, [](CapsuleCollider&) {}, &dolly.GetNode());
  dolly.GetNode().SetPosition({0, 0, 20});
  // A ray sees the move at once, before any step.
  EXPECT_EQ(HitName(Physics::Raycast({1.75f, 1, 0}, {0, 0, 1}, 100)), "Runner");
  EXPECT_NEAR(Physics::Raycast({1.75f, 1, 0}, {0, 0, 1}, 100)->distance, 19.5f, 1e-4f);
  clock.RunSteps(3);
  // Turned a quarter about y, the runner's lane offset now points along -z.
  dolly.GetNode().SetRotation(Math::Euler(0, 90, 0));
  clock.RunSteps(1);
  // The offset of 1.75 now brings the runner nearer: 20 - 1.75 - 0.5 = 17.75, on the line x = 0.
  EXPECT_NEAR(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100)->distance, 17.75f, 1e-4f);
  // Rescaling the parent rebuilds the shape: radius 1 at z = 20 - 3.5.
  dolly.GetNode().SetLocalScale({2, 2, 2});
  // The scale doubles the runner's height offset too, so the ray starts at y = 2. Its front is at
  // 16.5 - 1 = 15.5.
  EXPECT_NEAR(Physics::Raycast({0, 2, 0}, {0, 0, 1}, 100)->distance, 15.5f, 1e-4f);
  // The scale enters the physics shape only; the component's field keeps its unscaled value.
  EXPECT_EQ(runner.Radius(), 0.5f);
}

// Bad sizes are treated differently by source: in a template they stop the load with an error,
// while a setter at run time warns and keeps the old value.
TEST_F(ColliderShapeTest, BadSizesAreReported) {
  env.assets.Write("Prefabs/Flat.json", R"({"components": [{"type": "BoxCollider", "_size": [1, -1, 1]}]})");
  // Caught by hand because the message is checked too: it has to name the field for the template's
  // writer to find it.
  try {
    Templates::Instantiate("Prefabs/Flat");
    FAIL() << "a negative size was accepted";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("field '_size'"), std::string::npos) << e.what();
  }
  env.assets.Write("Prefabs/Pill.json", R"({"components": [{"type": "CapsuleCollider", "_radius": "wide"}]})");
  EXPECT_THROW(Templates::Instantiate("Prefabs/Pill"), AssetError);
  LogCapture log;
  SphereCollider& sphere = World::Create("Ball").AddComponent<SphereCollider>();
  sphere.SetRadius(-2);
  EXPECT_EQ(sphere.Radius(), 0.5f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "radius"), 1);
}

// Three kinds of collider share one object, and each must take its own fields, including the two
// that both read a "_radius".
TEST_F(ColliderShapeTest, TemplateFieldsConfigureColliders) {
  env.assets.Write("Prefabs/Obstacle.json", R"({"components": [
      {"type": "BoxCollider", "_isTrigger": true, "_center": [0, 1, 0], "_size": [1.5, 2, 0.5]},
      {"type": "CapsuleCollider", "_radius": 0.3, "_height": 1.6},
      {"type": "SphereCollider", "_radius": 0.25}]})");
  SceneObject& o = Templates::Instantiate("Prefabs/Obstacle");
  const auto& box = *o.GetComponent<BoxCollider>();
  EXPECT_TRUE(box.IsTrigger());
  EXPECT_EQ(box.Center(), Vec3(0, 1, 0));
  EXPECT_EQ(box.Size(), Vec3(1.5f, 2, 0.5f));
  EXPECT_EQ(o.GetComponent<CapsuleCollider>()->Height(), 1.6f);
  EXPECT_EQ(o.GetComponent<SphereCollider>()->Radius(), 0.25f);
}

}  // namespace
}  // namespace Engine
