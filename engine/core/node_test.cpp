/*
 * Builds small hierarchies and checks how poses compose, how nodes change parents, and that the
 * kept world matrix matches one composed from the local poses after each move. ExpectVec allows
 * for rounding; tests in which every bit counts compare memory instead. Nodes come from
 * World::Create, and each test makes its TestRuntime before the first of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// The tolerance is absolute and per axis, which suits the small coordinates used here.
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
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0), then
  // moved by the parent's (1, 0, 0).
  ExpectVec(child.Position(), {3, 0, 0});
  ExpectVec(child.Forward(), {1, 0, 0});

  child.SetPosition({1, 4, 0});
  // The way back: (1, 4, 0) less the parent's position is (0, 4, 0), the turn about Y leaves it
  // alone, and half of it is (0, 2, 0).
  ExpectVec(child.LocalPosition(), {0, 2, 0});
  ExpectVec(child.Position(), {1, 4, 0});
  // The local rotation must now cancel the parent's quarter turn.
  child.SetRotation(Math::Identity());
  ExpectVec(child.Forward(), {0, 0, 1});
}

// SetPose under a root finds the inverse of the root's rotation once for both halves: the
// local pose must come out bit for bit as SetPosition then SetRotation leave it (the debris'
// step uses it, and replays depend on every bit), under a root and deeper.
TEST(NodeTest, SetPoseLeavesTheSameBitsAsSetPositionThenSetRotation) {
  Testing::TestRuntime env;
  Node& root = World::Create("root").GetNode();
  // Uneven numbers and scales make rounding likely, so that a different order of operations would
  // show in the bits.
  root.SetLocalPosition({1.3f, -0.7f, 42.1f});
  root.SetLocalRotation(glm::normalize(Quat(0.9f, 0.1f, -0.3f, 0.2f)));
  root.SetLocalScale({0.36f, 0.51f, 1.7f});
  Node& middle = World::Create("middle", &root).GetNode();
  middle.SetLocalPosition({0.2f, 3.0f, -1.0f});
  middle.SetLocalRotation(glm::normalize(Quat(0.5f, -0.4f, 0.6f, 0.1f)));
  // The root has no parent, so SetPose takes its shortcut there; under middle it falls back to the
  // two separate setters.
  for (Node* parent : {&root, &middle}) {
    Node& a = World::Create("a", parent).GetNode();
    Node& b = World::Create("b", parent).GetNode();
    for (int i = 0; i < 50; ++i) {
      const Vec3 position(0.37f * i - 5.0f, std::sin(0.3f * i) * 7.0f, 40.0f + 0.11f * i);
      const Quat rotation = glm::normalize(Quat(1.0f, 0.05f * i, std::cos(0.7f * i), -0.02f * i));
      a.SetPose(position, rotation);
      b.SetPosition(position);
      b.SetRotation(rotation);
      // Compares bytes because == would take 0 and -0 for equal.
      EXPECT_EQ(std::memcmp(&a.LocalPosition(), &b.LocalPosition(), sizeof(Vec3)), 0) << i;
      EXPECT_EQ(std::memcmp(&a.LocalRotation(), &b.LocalRotation(), sizeof(Quat)), 0) << i;
    }
  }
}

TEST(NodeTest, ReparentKeepsWorldPoseOrLocalPoseAsAsked) {
  Testing::TestRuntime env;
  Node& a = World::Create("a").GetNode();
  a.SetLocalPosition({5, 0, 0});
  Node& b = World::Create("b").GetNode();
  b.SetLocalPosition({1, 1, 1});
  b.SetParent(&a, true);
  ExpectVec(b.Position(), {1, 1, 1});
  // (1, 1, 1) less a's (5, 0, 0).
  ExpectVec(b.LocalPosition(), {-4, 1, 1});
  b.SetParent(nullptr, false);
  // With the local pose kept and no parent left, the local position becomes the world position.
  ExpectVec(b.Position(), {-4, 1, 1});
  // A node cannot become its own ancestor.
  b.SetParent(&a);
  // b already hangs below a, so this call is refused and a stays a root.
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
  // From (1, 0, 1) to (4, 4, 1) is (3, 4, 0), of length 5, so forward is (0.6, 0.8, 0).
  ExpectVec(n.Forward(), Math::Normalize(Vec3(3, 4, 0)));
}

// The kept world matrix is the one made afresh from the chain of local poses, after every kind
// of move anywhere above the node.
TEST(NodeTest, KeptWorldMatrixFollowsEveryMoveAbove) {
  Testing::TestRuntime env;
  Node& root = World::Create("root").GetNode();
  Node& mid = World::Create("mid", &root).GetNode();
  Node& leaf = World::Create("leaf", &mid).GetNode();
  Node& other = World::Create("other").GetNode();
  // Off its parent's origin, so that turns and scales above the leaf shift its position too.
  leaf.SetLocalPosition({0, 0, 1});
  // Parent first, as the world matrix is composed.
  std::function<glm::mat4(const Node&)> composed = [&](const Node& n) {
    // Reads no kept matrix, yet multiplies in the same order as LocalToWorld: floating-point
    // products depend on the grouping, and the results are compared exactly.
    return n.Parent() ? composed(*n.Parent()) * n.LocalMatrix() : n.LocalMatrix();
  };
  auto fresh = [&] { return composed(leaf); };
  // The moves run in this order, each on top of the ones before. The new parent moves only after
  // mid hangs under it, which shows that it reaches its new child.
  const std::vector<std::pair<const char*, std::function<void()>>> moves{
      {"root position",
       [&] {
         root.SetLocalPosition({1, 2, 3});
       }},
      {"mid rotation", [&] { mid.SetLocalRotation(Math::Euler(0, 90, 0)); }},
      {"root scale", [&] { root.SetLocalScale(Vec3(2.0f)); }},
      {"mid world position",
       [&] {
         mid.SetPosition({5, 0, 0});
       }},
      {"mid world rotation", [&] { mid.SetRotation(Math::Euler(30, 0, 0)); }},
      {"mid pose",
       [&] {
         mid.SetLocalPose({0, 1, 0}, Math::Euler(0, 0, 45));
       }},
      {"mid under another parent", [&] { mid.SetParent(&other, false); }},
      {"new parent moves",
       [&] {
         other.SetLocalPosition({-3, 0, 0});
       }},
      {"leaf own move",
       [&] {
         leaf.SetLocalPosition({0, 2, 0});
       }},
  };
  // Also fills the kept matrices of leaf, mid and root. Without that they would still be stale at
  // the first move, and a move that failed to drop them would go unnoticed. The same check in the
  // loop fills them again for the next move.
  EXPECT_EQ(leaf.LocalToWorld(), fresh());
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    move();
    EXPECT_EQ(leaf.LocalToWorld(), fresh());
    // The last column of the matrix holds the translation, while Position walks the parents point
    // by point, so this compares two separate computations.
    ExpectVec(Vec3(leaf.LocalToWorld()[3]), leaf.Position());
  }
}

// A kept matrix is told stale by a 0 in its last corner; no pose, however odd, may make a
// matrix that reads as stale, or a parent's move would stop there and leave its children's
// matrices out of date.
struct OddPoseCase {
  const char* name;
  Vec3 position;
  Vec3 scale;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const OddPoseCase& c, std::ostream* os) { *os << c.name; }

class NodeOddPose : public testing::TestWithParam<OddPoseCase> {};

// A NaN never equals itself under ==, so matrices that may hold one are compared by their bytes.
bool SameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_P(NodeOddPose, ChildMatrixFollowsTheParentsNextMove) {
  Testing::TestRuntime env;
  Node& root = World::Create("root").GetNode();
  Node& mid = World::Create("mid", &root).GetNode();
  Node& leaf = World::Create("leaf", &mid).GetNode();
  leaf.SetLocalPosition({0, 0, 1});
  mid.SetLocalPosition(GetParam().position);
  mid.SetLocalScale(GetParam().scale);
  // A copy, since LocalToWorld returns a reference to a matrix that later moves change. The call
  // also makes the matrices of mid and root.
  const glm::mat4 odd = leaf.LocalToWorld();
  EXPECT_TRUE(SameBits(odd, mid.LocalToWorld() * leaf.LocalMatrix())) << "kept, not made afresh";
  // This walk has to pass through mid to reach the leaf. It marks mid stale, so the two moves of
  // mid below stop at once, and a leaf missed here would keep its old matrix.
  root.SetLocalPosition({1, 2, 3});
  mid.SetLocalPose({4, 0, 0}, Math::Euler(0, 90, 0));
  mid.SetLocalScale(Vec3(2.0f));
  // Grouped from the left, root and mid first, as LocalToWorld does it, so the bits can match.
  const glm::mat4 expected = root.LocalMatrix() * mid.LocalMatrix() * leaf.LocalMatrix();
  EXPECT_TRUE(SameBits(leaf.LocalToWorld(), expected));
  ExpectVec(Vec3(leaf.LocalToWorld()[3]), leaf.Position());
}

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A zero scale still leaves 1 in the last corner. An infinite position multiplies 0 by infinity on
// the way and puts a NaN there; NaN == 0 is false, so the matrix still reads as kept.
INSTANTIATE_TEST_SUITE_P(Poses, NodeOddPose,
                         testing::Values(OddPoseCase{"ZeroScale", {1, 2, 3}, Vec3(0.0f)},
                                         OddPoseCase{"NegativeZeroScale", {1, 2, 3}, Vec3(-0.0f)},
                                         OddPoseCase{"TinyScale", {0, 0, 0}, Vec3(1e-30f)},
                                         OddPoseCase{"HugePosition", {3e38f, -3e38f, 3e38f}, Vec3(1e10f)},
                                         OddPoseCase{"InfinitePosition", {Inf, 0, 0}, Vec3(1.0f)},
                                         OddPoseCase{"InfiniteScale", {0, 0, 0}, Vec3(Inf, 1, 1)},
                                         OddPoseCase{"NaNPosition", {NaN, 0, 0}, Vec3(1.0f)},
                                         OddPoseCase{"NaNScale", {0, 0, 0}, Vec3(1, NaN, 1)}),
                         Testing::CaseName());

}  // namespace
}  // namespace Engine
