// The bounding-volume tree of a mesh collider, built in the mesh's own triangle order.
// Internal to engine/physics.
//
// Bullet's own build sorts the triangles along a split axis at every level of the tree
// (n log n, and most of a stage build's time for the runway). Generated meshes list their
// triangles as strips, so neighbours in the list are neighbours in space: halving the list
// at every level gives as tight a tree in one pass. Any triangle order gives a correct tree;
// a scattered one only makes queries visit more nodes.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace Engine {

class StripBvh : public btOptimizedBvh {
 public:
  // A quantised tree over the triangles (three indices each) of xyz vertex coordinates,
  // quantised within [aabbMin, aabbMax], which must hold every vertex.
  static std::unique_ptr<StripBvh> Create(const std::vector<float>& vertices, const std::vector<int>& indices,
                                          const btVector3& aabbMin, const btVector3& aabbMax);

 private:
  void MakeLeaves(const std::vector<float>& vertices, const std::vector<int>& indices);
  // Lays out the subtree of leaves [first, last) depth first from the next free node.
  void MakeSubtree(int first, int last);
};

}  // namespace Engine
