#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

void ExpectVec(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(NodeTest, WorldPoseComposesThroughParents) {
  Testing::TestRuntime env;
  Node& parent = World::Create("p").GetNode();
  parent.SetLocalPosition({1, 0, 0});
  parent.SetLocalRotation(Math::Euler(0, 90, 0));
  parent.SetLocalScale(Vec3(2.0f));
  Node& child = World::Create("c", &parent).GetNode();
  child.SetLocalPosition({0, 0, 1});
  ExpectVec(child.Position(), {3, 0, 0});
  ExpectVec(child.Forward(), {1, 0, 0});

  child.SetPosition({1, 4, 0});
  ExpectVec(child.LocalPosition(), {0, 2, 0});
  ExpectVec(child.Position(), {1, 4, 0});
  child.SetRotation(Math::Identity());
  ExpectVec(child.Forward(), {0, 0, 1});
}

TEST(NodeTest, ReparentKeepsWorldPoseOrLocalPoseAsAsked) {
  Testing::TestRuntime env;
  Node& a = World::Create("a").GetNode();
  a.SetLocalPosition({5, 0, 0});
  Node& b = World::Create("b").GetNode();
  b.SetLocalPosition({1, 1, 1});
  b.SetParent(&a, true);
  ExpectVec(b.Position(), {1, 1, 1});
  ExpectVec(b.LocalPosition(), {-4, 1, 1});
  b.SetParent(nullptr, false);
  ExpectVec(b.Position(), {-4, 1, 1});
  // A node cannot become its own ancestor.
  b.SetParent(&a);
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
}

TEST(NodeTest, LookAtPointsForwardAtTheTarget) {
  Testing::TestRuntime env;
  Node& n = World::Create("n").GetNode();
  n.SetPosition({1, 0, 1});
  n.LookAt({1, 0, 5}, {0, 1, 0});
  ExpectVec(n.Forward(), {0, 0, 1});
  n.LookAt({4, 4, 1}, {0, 1, 0});
  ExpectVec(n.Forward(), Math::Normalize(Vec3(3, 4, 0)));
}

}  // namespace
}  // namespace Engine
