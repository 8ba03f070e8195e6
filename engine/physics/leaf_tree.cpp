#include "engine/physics/leaf_tree.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "engine/core/prefetch.h"

namespace Engine {
namespace {

constexpr int MortonBits = 10;  // per axis
constexpr float MortonCells = static_cast<float>((1 << MortonBits) - 1);

// The bits of v spread to every third place.
std::uint32_t Spread(std::uint32_t v) {
  v = (v | (v << 16)) & 0x030000FFu;
  v = (v | (v << 8)) & 0x0300F00Fu;
  v = (v | (v << 4)) & 0x030C30C3u;
  v = (v | (v << 2)) & 0x09249249u;
  return v;
}

std::uint32_t Cell(btScalar at, btScalar low, btScalar span) {
  if (!(span > 0)) return 0;
  const float t = std::clamp(static_cast<float>((at - low) / span), 0.0f, 1.0f);
  return static_cast<std::uint32_t>(t * MortonCells);
}

btDbvtNode* NewInnerNode(btDbvtNode* a, btDbvtNode* b) {
  auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  node->parent = nullptr;
  node->childs[0] = a;
  node->childs[1] = b;
  a->parent = node;
  b->parent = node;
  Merge(a->volume, b->volume, node->volume);
  return node;
}

btDbvtNode* Halve(std::span<btDbvtNode* const> leaves) {
  if (leaves.size() == 1) return leaves.front();
  const std::size_t half = leaves.size() / 2;
  return NewInnerNode(Halve(leaves.first(half)), Halve(leaves.subspan(half)));
}

}  // namespace

btDbvtNode* LeafTree::Build(std::span<btDbvtNode* const> leaves) {
  if (leaves.empty()) return nullptr;
  // One pass over the leaves, which a long course's commit made in another order than this:
  // each is fetched ahead of its turn.
  constexpr std::size_t FetchAhead = 16;
  std::vector<btVector3> centers(leaves.size());
  btVector3 low = leaves.front()->volume.Center();
  btVector3 high = low;
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    if (i + FetchAhead < leaves.size()) PrefetchForWrite(leaves[i + FetchAhead], sizeof(btDbvtNode));
    centers[i] = leaves[i]->volume.Center();
    low.setMin(centers[i]);
    high.setMax(centers[i]);
  }
  // Cubic cells, so that no axis counts for more than its length.
  const btVector3 extent = high - low;
  const btScalar span = extent[extent.maxAxis()];
  struct Keyed {
    std::uint32_t code;
    std::uint32_t index;  // ties keep the given order
    bool operator<(const Keyed& other) const { return code != other.code ? code < other.code : index < other.index; }
  };
  std::vector<Keyed> keys(leaves.size());
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    const btVector3& c = centers[i];
    keys[i] = {Spread(Cell(c.x(), low.x(), span)) | Spread(Cell(c.y(), low.y(), span)) << 1 |
                   Spread(Cell(c.z(), low.z(), span)) << 2,
               static_cast<std::uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end());
  std::vector<btDbvtNode*> ordered(leaves.size());
  for (std::size_t i = 0; i < keys.size(); ++i) ordered[i] = leaves[keys[i].index];
  return Halve(ordered);
}

btDbvtNode* LeafTree::Join(btDbvtNode* a, btDbvtNode* b) {
  if (!a) return b;
  if (!b) return a;
  return NewInnerNode(a, b);
}

}  // namespace Engine
