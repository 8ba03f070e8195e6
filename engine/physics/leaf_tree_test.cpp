// A tree linked from many leaves at once holds each leaf once under consistent parents and
// bounds, is as shallow as a binary tree can be, and answers box queries exactly as testing
// every leaf would, whatever the leaves' layout; Bullet's tree frees the nodes it was given.
#include "engine/physics/leaf_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <vector>

#include "engine/testing/case_name.h"

namespace Engine {
namespace {

struct Box {
  btVector3 low;
  btVector3 high;
};

// Obstacle-sized boxes along a winding track, in track order.
std::vector<Box> Track(int count) {
  std::vector<Box> boxes;
  for (int i = 0; i < count; ++i) {
    const float z = 2.5f * static_cast<float>(i);
    const btVector3 at(30.0f * std::sin(z / 150.0f) + static_cast<float>(i % 3 - 1) * 1.8f, 0.8f, z);
    boxes.push_back({at - btVector3(0.7f, 0.8f, 0.3f), at + btVector3(0.7f, 0.8f, 0.3f)});
  }
  return boxes;
}

// Boxes of many sizes scattered in a cube, in no order.
std::vector<Box> Scattered(int count) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> at(-50.0f, 50.0f);
  std::uniform_real_distribution<float> size(0.1f, 8.0f);
  std::vector<Box> boxes;
  for (int i = 0; i < count; ++i) {
    const btVector3 c(at(random), at(random), at(random));
    const btVector3 h(size(random), size(random), size(random));
    boxes.push_back({c - h, c + h});
  }
  return boxes;
}

// Every box the same: the leaves' centres span nothing.
std::vector<Box> Stacked(int count) {
  return std::vector<Box>(static_cast<std::size_t>(count), {{0, 0, 0}, {1, 1, 1}});
}

struct LayoutCase {
  const char* name;
  std::function<std::vector<Box>()> make;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

struct Collector : btDbvt::ICollide {
  void Process(const btDbvtNode* leaf) override { found.insert(leaf); }
  std::set<const btDbvtNode*> found;
};

class LeafTreeTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // Each leaf made by the tree itself, alone, as the broadphase makes its leaves.
  std::vector<btDbvtNode*> MakeLeaves(const std::vector<Box>& boxes) {
    std::vector<btDbvtNode*> leaves;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      tree.m_root = nullptr;
      leaves.push_back(tree.insert(btDbvtVolume::FromMM(boxes[i].low, boxes[i].high), nullptr));
    }
    tree.m_root = nullptr;
    return leaves;
  }

  // Checks parents and bounds below node; returns the leaves found.
  static void Walk(const btDbvtNode* node, std::vector<const btDbvtNode*>& leaves) {
    if (node->isleaf()) {
      leaves.push_back(node);
      return;
    }
    for (const btDbvtNode* child : node->childs) {
      ASSERT_EQ(child->parent, node);
      EXPECT_TRUE(node->volume.Contain(child->volume));
      Walk(child, leaves);
    }
  }

  btDbvt tree;
};

TEST_P(LeafTreeTest, HoldsEveryLeafOnceAsShallowAsPossible) {
  const std::vector<Box> boxes = GetParam().make();
  const std::vector<btDbvtNode*> leaves = MakeLeaves(boxes);
  tree.m_root = LeafTree::Build(leaves);
  ASSERT_NE(tree.m_root, nullptr);
  EXPECT_EQ(tree.m_root->parent, nullptr);
  std::vector<const btDbvtNode*> found;
  Walk(tree.m_root, found);
  EXPECT_EQ(std::set<const btDbvtNode*>(found.begin(), found.end()),
            std::set<const btDbvtNode*>(leaves.begin(), leaves.end()));
  EXPECT_EQ(found.size(), leaves.size());
  const int levels = 1 + static_cast<int>(std::ceil(std::log2(static_cast<double>(leaves.size()))));
  EXPECT_EQ(btDbvt::maxdepth(tree.m_root), levels);
}

TEST_P(LeafTreeTest, BoxQueriesFindExactlyTheOverlappingLeaves) {
  const std::vector<Box> boxes = GetParam().make();
  const std::vector<btDbvtNode*> leaves = MakeLeaves(boxes);
  tree.m_root = LeafTree::Build(leaves);
  std::vector<Box> queries = Scattered(40);
  for (const Box& b : Track(20)) queries.push_back(b);
  for (const Box& q : queries) {
    const btDbvtVolume volume = btDbvtVolume::FromMM(q.low, q.high);
    Collector collector;
    tree.collideTV(tree.m_root, volume, collector);
    std::set<const btDbvtNode*> expected;
    for (const btDbvtNode* leaf : leaves) {
      if (Intersect(leaf->volume, volume)) expected.insert(leaf);
    }
    EXPECT_EQ(collector.found, expected);
  }
}

// The tree stays one Bullet can keep changing: removing and inserting leaves afterwards
// leaves every remaining leaf reachable.
TEST_P(LeafTreeTest, TakesLaterRemovalsAndInserts) {
  const std::vector<Box> boxes = GetParam().make();
  std::vector<btDbvtNode*> leaves = MakeLeaves(boxes);
  tree.m_root = LeafTree::Build(leaves);
  for (std::size_t i = 0; i < leaves.size(); i += 2) tree.remove(leaves[i]);
  const std::vector<Box> more = Scattered(30);
  std::set<const btDbvtNode*> expected;
  for (std::size_t i = 1; i < leaves.size(); i += 2) expected.insert(leaves[i]);
  for (const Box& b : more) expected.insert(tree.insert(btDbvtVolume::FromMM(b.low, b.high), nullptr));
  std::vector<const btDbvtNode*> found;
  Walk(tree.m_root, found);
  EXPECT_EQ(std::set<const btDbvtNode*>(found.begin(), found.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LeafTreeTest,
                         ::testing::Values(LayoutCase{"OneLeaf", [] { return Track(1); }},
                                           LayoutCase{"TwoLeaves", [] { return Track(2); }},
                                           LayoutCase{"TrackOf373", [] { return Track(373); }},
                                           LayoutCase{"TrackOf4096", [] { return Track(4096); }},
                                           LayoutCase{"Scattered500", [] { return Scattered(500); }},
                                           LayoutCase{"Stacked100", [] { return Stacked(100); }}),
                         Testing::CaseName{});

TEST(LeafTreeJoin, PutsBothTreesUnderOneRoot) {
  btDbvt tree;
  std::vector<Box> boxes = Track(10);
  std::vector<btDbvtNode*> first;
  std::vector<btDbvtNode*> second;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    tree.m_root = nullptr;
    (i < 3 ? first : second).push_back(tree.insert(btDbvtVolume::FromMM(boxes[i].low, boxes[i].high), nullptr));
  }
  btDbvtNode* a = LeafTree::Build(first);
  btDbvtNode* b = LeafTree::Build(second);
  EXPECT_EQ(LeafTree::Join(nullptr, b), b);
  EXPECT_EQ(LeafTree::Join(a, nullptr), a);
  tree.m_root = LeafTree::Join(a, b);
  EXPECT_EQ(a->parent, tree.m_root);
  EXPECT_EQ(b->parent, tree.m_root);
  EXPECT_TRUE(tree.m_root->volume.Contain(a->volume));
  EXPECT_TRUE(tree.m_root->volume.Contain(b->volume));
  EXPECT_EQ(LeafTree::Build({}), nullptr);
}

}  // namespace
}  // namespace Engine
