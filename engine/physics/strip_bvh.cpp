/*
 * Builds a quantised Bullet tree without sorting the triangles. Create sets the quantisation
 * first, because MakeLeaves needs it to turn each triangle's box into integers. MakeSubtree then
 * halves the leaf list recursively and writes nodes depth first, with m_curNodeIndex as the shared
 * cursor for the next free node. Parent boxes are joined from their children on the way back up.
 */
#include "engine/physics/strip_bvh.h"

#include <algorithm>

namespace Engine {
namespace {

// Flat triangles get a little thickness, so that their boxes still overlap what touches them.
constexpr btScalar MinBoxExtent = 0.002f;

btVector3 VertexAt(const std::vector<float>& vertices, int index) {
  const std::size_t at = 3 * static_cast<std::size_t>(index);
  return {vertices[at], vertices[at + 1], vertices[at + 2]};
}

}  // namespace

std::unique_ptr<StripBvh> StripBvh::Create(const std::vector<float>& vertices, const std::vector<int>& indices,
                                           const btVector3& aabbMin, const btVector3& aabbMax) {
  auto bvh = std::make_unique<StripBvh>();
  bvh->m_useQuantization = true;
  bvh->setQuantizationValues(aabbMin, aabbMax);
  bvh->MakeLeaves(vertices, indices);
  const int leaves = bvh->m_quantizedLeafNodes.size();
  bvh->m_curNodeIndex = 0;
  // A binary tree with n leaves has 2n - 1 nodes, so 3 leaves need 5. With no leaves the formula
  // gives -1, which is raised to 0. Sizing the array up front keeps the node references in
  // MakeSubtree valid.
  bvh->m_quantizedContiguousNodes.resize(std::max(2 * leaves - 1, 0));
  if (leaves > 0) bvh->MakeSubtree(0, leaves);
  if (bvh->m_SubtreeHeaders.size() == 0 && leaves > 0) {
    // The whole tree fits one cache-sized block: it is its own subtree.
    btBvhSubtreeInfo& whole = bvh->m_SubtreeHeaders.expand();
    whole.setAabbFromQuantizeNode(bvh->m_quantizedContiguousNodes[0]);
    whole.m_rootNodeIndex = 0;
    whole.m_subtreeSize = bvh->m_curNodeIndex;
  }
  bvh->m_subtreeHeaderCount = bvh->m_SubtreeHeaders.size();
  bvh->m_quantizedLeafNodes.clear();
  return bvh;
}

void StripBvh::MakeLeaves(const std::vector<float>& vertices, const std::vector<int>& indices) {
  const int triangles = static_cast<int>(indices.size() / 3);
  m_quantizedLeafNodes.resize(triangles);
  for (int t = 0; t < triangles; ++t) {
    btVector3 low = VertexAt(vertices, indices[3 * t]);
    btVector3 high = low;
    for (int corner = 1; corner < 3; ++corner) {
      const btVector3 v = VertexAt(vertices, indices[3 * t + corner]);
      low.setMin(v);
      high.setMax(v);
    }
    for (int axis = 0; axis < 3; ++axis) {
      // A triangle level at y = 0 gets a box from -0.001 to 0.001 on that axis.
      if (high[axis] - low[axis] >= MinBoxExtent) continue;
      high[axis] += MinBoxExtent / 2;
      low[axis] -= MinBoxExtent / 2;
    }
    btQuantizedBvhNode& leaf = m_quantizedLeafNodes[t];
    // The last argument tells Bullet which way to round: minima go down and maxima up, so the
    // integer box never shrinks below the real one.
    quantizeWithClamp(leaf.m_quantizedAabbMin, low, 0);
    quantizeWithClamp(leaf.m_quantizedAabbMax, high, 1);
    leaf.m_escapeIndexOrTriangleIndex = t;  // mesh part 0
  }
}

void StripBvh::MakeSubtree(int first, int last) {
  const int node = m_curNodeIndex++;
  if (last - first == 1) {
    m_quantizedContiguousNodes[node] = m_quantizedLeafNodes[first];
    return;
  }
  const int middle = first + (last - first) / 2;
  const int left = m_curNodeIndex;
  MakeSubtree(first, middle);
  const int right = m_curNodeIndex;
  MakeSubtree(middle, last);
  btQuantizedBvhNode& box = m_quantizedContiguousNodes[node];
  const btQuantizedBvhNode& a = m_quantizedContiguousNodes[left];
  const btQuantizedBvhNode& b = m_quantizedContiguousNodes[right];
  for (int axis = 0; axis < 3; ++axis) {
    box.m_quantizedAabbMin[axis] = std::min(a.m_quantizedAabbMin[axis], b.m_quantizedAabbMin[axis]);
    box.m_quantizedAabbMax[axis] = std::max(a.m_quantizedAabbMax[axis], b.m_quantizedAabbMax[axis]);
  }
  const int size = m_curNodeIndex - node;
  // A negative value marks an inner node and gives the number of nodes to skip when its box is
  // missed. With 3 leaves the root holds -5 and its right child, at index 2, holds -3.
  box.m_escapeIndexOrTriangleIndex = -size;
  // Subtrees that fit a cache-sized block are listed for Bullet's cache-friendly walk.
  if (size * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) {
    updateSubtreeHeaders(left, right);
  }
}

}  // namespace Engine
