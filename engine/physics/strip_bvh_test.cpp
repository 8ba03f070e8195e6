// The tree built in triangle order answers every box and ray query with exactly the
// triangles Bullet's own sorted tree reports, whatever the triangles' order, in each of
// Bullet's ways of walking a tree.
#include "engine/physics/strip_bvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/testing/case_name.h"

namespace Engine {
namespace {

struct Soup {
  std::vector<float> vertices;
  std::vector<int> indices;
};

// A banked, winding strip of quads, two triangles per step, as a runway's surface.
Soup Strip(int steps, float pitch) {
  // Each row adds two vertices, so step s joins vertices 2s - 2 to 2s + 1. Step 1 has b = 2 and
  // gives the triangles 0, 2, 1 and 2, 3, 1.
  Soup soup;
  for (int s = 0; s <= steps; ++s) {
    const float z = pitch * static_cast<float>(s);
    const float x = 30.0f * std::sin(z / 150.0f);
    const float bank = 0.4f * std::sin(z / 60.0f);
    soup.vertices.insert(soup.vertices.end(), {x + 3.0f, 3.0f * bank, z, x - 3.0f, -3.0f * bank, z});
    if (s == 0) continue;
    const int b = 2 * s;
    soup.indices.insert(soup.indices.end(), {b - 2, b, b - 1, b, b + 1, b - 1});
  }
  return soup;
}

// The strip's triangles in a random order.
Soup Shuffled(Soup soup) {
  std::vector<std::array<int, 3>> triangles;
  for (std::size_t t = 0; t < soup.indices.size(); t += 3) {
    triangles.push_back({soup.indices[t], soup.indices[t + 1], soup.indices[t + 2]});
  }
  // The fixed seed keeps the order the same from run to run, so a failure can be repeated.
  std::shuffle(triangles.begin(), triangles.end(), std::mt19937(7));
  soup.indices.clear();
  for (const auto& t : triangles) soup.indices.insert(soup.indices.end(), t.begin(), t.end());
  return soup;
}

// A flat, level grid: every triangle's box has no height of its own.
Soup FlatGrid(int side) {
  Soup soup;
  for (int i = 0; i <= side; ++i) {
    for (int j = 0; j <= side; ++j) {
      soup.vertices.insert(soup.vertices.end(), {static_cast<float>(i), 0.0f, static_cast<float>(j)});
    }
  }
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      // Vertices are numbered along j first, side + 1 to a row, so b is the neighbour of a in the
      // next row. With side 1, the cell has a = 0 and b = 2.
      const int a = i * (side + 1) + j;
      const int b = a + side + 1;
      soup.indices.insert(soup.indices.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
  }
  return soup;
}

struct SoupCase {
  const char* name;
  std::function<Soup()> make;
};

void PrintTo(const SoupCase& c, std::ostream* os) { *os << c.name; }

using Hits = std::set<std::pair<int, int>>;  // (mesh part, triangle)

// Gathers what a query reports as a set, so the order in which a tree visits its leaves doesn't
// matter. A triangle reported twice would also go unnoticed here, which is why
// TreeHoldsEveryTriangleOnce counts the leaves themselves.
class Collect : public btNodeOverlapCallback {
 public:
  Hits hits;
  void processNode(int part, int triangle) override { hits.insert({part, triangle}); }
};

// Builds two trees over the same mesh and bounds for each case: Bullet's own as the reference, and
// the one under test. ForEachQuery then feeds both the same queries.
class StripBvhTest : public ::testing::TestWithParam<SoupCase> {
 protected:
  void SetUp() override {
    soup = GetParam().make();
    // The bounds start inside out, so the first vertex sets both corners.
    low = btVector3(1e30f, 1e30f, 1e30f);
    high = -low;
    for (std::size_t k = 0; k < soup.vertices.size(); k += 3) {
      const btVector3 v(soup.vertices[k], soup.vertices[k + 1], soup.vertices[k + 2]);
      low.setMin(v);
      high.setMax(v);
    }
    // The array keeps pointers into the vectors of soup instead of copying them, so soup must not
    // be changed or resized while mesh is in use.
    mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(soup.indices.size() / 3), soup.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(soup.vertices.size() / 3), soup.vertices.data(), static_cast<int>(3 * sizeof(float)));
    reference = std::make_unique<btOptimizedBvh>();
    reference->build(mesh.get(), true, low, high);
    ours = StripBvh::Create(soup.vertices, soup.indices, low, high);
  }

  // Query boxes and rays: half placed near a vertex of the mesh, half anywhere in its
  // bounds and a little beyond.
  template <typename Query>
  void ForEachQuery(Query query) {
    // Seeding on every call replays the same queries, so each traversal mode is tested on the same
    // boxes.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-0.1f, 1.1f);
    std::uniform_real_distribution<float> near(-3.0f, 3.0f);
    std::uniform_real_distribution<float> size(0.01f, 8.0f);
    std::uniform_int_distribution<std::size_t> vertex(0, soup.vertices.size() / 3 - 1);
    const btVector3 extent = high - low;
    for (int q = 0; q < 400; ++q) {
      // The product is taken per axis, so points reach a tenth of the extent beyond the bounds on
      // either side. On a flat grid the y extent is 0 and these points stay in its plane.
      btVector3 at = low + btVector3(unit(random), unit(random), unit(random)) * extent;
      if (q % 2 == 0) {
        const std::size_t v = 3 * vertex(random);
        at = btVector3(soup.vertices[v] + near(random), soup.vertices[v + 1] + near(random),
                       soup.vertices[v + 2] + near(random));
      }
      const btVector3 to = low + btVector3(unit(random), unit(random), unit(random)) * extent;
      // The sizes are positive, so the second corner lies above the first on each axis, as a box
      // query needs. The ray test uses the first and last points and ignores this corner.
      query(at, at + btVector3(size(random), size(random), size(random)), to);
    }
  }

  // Declared before mesh so that it is destroyed after it, since mesh points into its vectors.
  Soup soup;
  btVector3 low, high;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::unique_ptr<btOptimizedBvh> reference;
  std::unique_ptr<StripBvh> ours;
};

TEST_P(StripBvhTest, BoxQueriesReportWhatBulletsTreeReports) {
  for (const auto mode : {btQuantizedBvh::TRAVERSAL_STACKLESS, btQuantizedBvh::TRAVERSAL_STACKLESS_CACHE_FRIENDLY,
                          btQuantizedBvh::TRAVERSAL_RECURSIVE}) {
    // Both trees must walk in the same mode, so that a difference in hits comes from the tree and
    // not from the way it is walked.
    reference->setTraversalMode(mode);
    ours->setTraversalMode(mode);
    int query = 0;
    int nonEmpty = 0;
    ForEachQuery([&](const btVector3& a, const btVector3& b, const btVector3&) {
      Collect expected;
      Collect actual;
      reference->reportAabbOverlappingNodex(&expected, a, b);
      ours->reportAabbOverlappingNodex(&actual, a, b);
      EXPECT_EQ(actual.hits, expected.hits) << "query " << query << " in traversal mode " << mode;
      nonEmpty += expected.hits.empty() ? 0 : 1;
      ++query;
    });
    // Two empty results also compare equal, so without this check the test could pass on queries
    // that all miss. Half of the 400 start within 3 units of a vertex on each axis.
    EXPECT_GT(nonEmpty, 100);  // the queries do meet the mesh
  }
}

TEST_P(StripBvhTest, RayQueriesReportWhatBulletsTreeReports) {
  int query = 0;
  ForEachQuery([&](const btVector3& from, const btVector3&, const btVector3& to) {
    Collect expected;
    Collect actual;
    reference->reportRayOverlappingNodex(&expected, from, to);
    ours->reportRayOverlappingNodex(&actual, from, to);
    EXPECT_EQ(actual.hits, expected.hits) << "ray " << query;
    ++query;
  });
}

TEST_P(StripBvhTest, TreeHoldsEveryTriangleOnce) {
  const auto& nodes = ours->getQuantizedNodeArray();
  const int triangles = static_cast<int>(soup.indices.size() / 3);
  std::vector<int> seen(triangles, 0);
  int leaves = 0;
  // n triangles make 2n - 1 nodes, leaves and inner nodes together.
  for (int n = 0; n < 2 * triangles - 1; ++n) {
    if (!nodes[n].isLeafNode()) continue;
    ++leaves;
    // The checked access throws on a triangle index outside the mesh instead of writing past the
    // vector.
    ++seen.at(nodes[n].getTriangleIndex());
  }
  EXPECT_EQ(leaves, triangles);
  // Together with the leaf count this rules out a triangle that is missing or listed twice.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), triangles);
  // The root's escape index spans the whole tree, 3 nodes for two triangles. A lone triangle makes
  // the root a leaf, which has no escape index and counts as 1.
  EXPECT_EQ(nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex(), 2 * triangles - 1);
}

// The cases run from a root that is itself a leaf to trees too large for one cache-sized block,
// such as the 520 triangles of the runway strip. The shuffled strip has the same triangles with
// neighbours scattered.
INSTANTIATE_TEST_SUITE_P(Meshes, StripBvhTest,
                         ::testing::Values(SoupCase{"OneTriangle",
                                                    [] {
                                                      return Soup{{0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 2}};
                                                    }},
                                           SoupCase{"OneQuad", [] { return FlatGrid(1); }},
                                           SoupCase{"ShortStrip", [] { return Strip(5, 4.0f); }},
                                           SoupCase{"RunwayStrip", [] { return Strip(260, 4.0f); }},
                                           SoupCase{"ShuffledRunwayStrip", [] { return Shuffled(Strip(260, 4.0f)); }},
                                           SoupCase{"FlatGrid", [] { return FlatGrid(24); }}),
                         Testing::CaseName{});

}  // namespace
}  // namespace Engine
