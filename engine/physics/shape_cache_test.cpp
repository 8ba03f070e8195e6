/*
 * Checks the sharing and lifetime of cached shapes. The parameterised test takes two shapes
 * through stored functions and looks at their addresses, their extents and the cache's size while
 * the references are given back one by one. The plain test follows a single box through several
 * users, its removal and a second making.
 */
#include "engine/physics/shape_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/physics_testing.h"

namespace Engine {
namespace {

using Take = std::function<btCollisionShape&(ShapeCache&)>;

// The takes are stored as functions because each test makes its own cache, which doesn't exist yet
// when the cases are listed.
struct PairCase {
  std::string name;
  Take first;
  Take second;
  bool shared;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class ShapeCachePairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(ShapeCachePairTest, OnlyEqualShapesAreShared) {
  const PairCase& c = GetParam();
  ShapeCache cache;
  btCollisionShape& a = c.first(cache);
  const btVector3 extentOfA = Testing::Extent(a);
  btCollisionShape& b = c.second(cache);
  EXPECT_EQ(&a == &b, c.shared);
  EXPECT_EQ(cache.Size(), c.shared ? 1u : 2u);
  // Taking the second never changes the first.
  EXPECT_EQ(Testing::Extent(a), extentOfA);
  // Both kinds of case end at one shape here. A shared shape goes from two users to one, while an
  // unshared second shape loses its only user and leaves the map, taking the size from 2 to 1.
  cache.Release(b);
  EXPECT_EQ(cache.Size(), 1u) << "the first is still held";
  EXPECT_EQ(Testing::Extent(a), extentOfA);
  cache.Release(a);
  EXPECT_EQ(cache.Size(), 0u);
}

Take Box(float x, float y, float z) {
  return [=](ShapeCache& cache) -> btCollisionShape& { return cache.Box(btVector3(x, y, z)); };
}
Take Sphere(float radius) {
  return [=](ShapeCache& cache) -> btCollisionShape& { return cache.Sphere(radius); };
}
Take Capsule(float radius, float height) {
  return [=](ShapeCache& cache) -> btCollisionShape& { return cache.Capsule(radius, height); };
}

// The last two pairs have equal dimensions, for example 1, 0, 0 for both the sphere and the box,
// so only the kind in the key keeps them apart. BoxTurned does the same for the order of the
// dimensions.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeCachePairTest,
                         ::testing::Values(PairCase{"SameBox", Box(1, 2, 3), Box(1, 2, 3), true},
                                           PairCase{"BoxOfOtherDepth", Box(1, 2, 3), Box(1, 2, 3.0001f), false},
                                           PairCase{"BoxTurned", Box(1, 2, 3), Box(3, 2, 1), false},
                                           PairCase{"SameSphere", Sphere(0.5f), Sphere(0.5f), true},
                                           PairCase{"SphereOfOtherRadius", Sphere(0.5f), Sphere(0.25f), false},
                                           PairCase{"SameCapsule", Capsule(0.5f, 1), Capsule(0.5f, 1), true},
                                           PairCase{"CapsuleOfOtherHeight", Capsule(0.5f, 1), Capsule(0.5f, 2), false},
                                           PairCase{"CapsuleOfOtherRadius", Capsule(0.5f, 1), Capsule(0.25f, 1), false},
                                           PairCase{"SphereAndBoxOfItsNumbers", Sphere(1), Box(1, 0, 0), false},
                                           PairCase{"CapsuleAndSphereOfItsNumbers", Capsule(1, 0), Sphere(1), false}),
                         [](const ::testing::TestParamInfo<PairCase>& info) { return info.param.name; });

TEST(ShapeCacheTest, AShapeLivesWhileItHasUsersAndIsMadeAnewAfter) {
  ShapeCache cache;
  btCollisionShape& box = cache.Box(btVector3(1, 1, 1));
  EXPECT_EQ(&cache.Box(btVector3(1, 1, 1)), &box);
  EXPECT_EQ(&cache.Box(btVector3(1, 1, 1)), &box);
  // Three takes were made, so two releases leave one user and the box must still be there.
  cache.Release(box);
  cache.Release(box);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(Testing::Extent(box), btVector3(2, 2, 2));
  cache.Release(box);
  EXPECT_EQ(cache.Size(), 0u);
  // The address isn't compared with the old one, since the allocator may hand out the same memory
  // again.
  btCollisionShape& again = cache.Box(btVector3(1, 1, 1));
  EXPECT_EQ(Testing::Extent(again), btVector3(2, 2, 2));
  EXPECT_EQ(again.getShapeType(), BOX_SHAPE_PROXYTYPE);
  cache.Release(again);
}

}  // namespace
}  // namespace Engine
