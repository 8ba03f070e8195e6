// Many leaves of a Bullet bounding volume tree (btDbvt) linked into one balanced tree at once,
// in time linear in their number: the leaves are ordered along a space-filling curve through
// their centres and halved down to pairs, so nearby leaves share subtrees and the tree is
// ceil(log2(n)) deep. Inserting them one by one instead walks the tree from its root for
// each, with a cache miss at nearly every level once a course holds thousands of bodies.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <span>

namespace Engine {

class LeafTree {
 public:
  // The root of a new tree over the leaves (null for none). Each leaf must stand alone (no
  // parent); the inner nodes are allocated as btDbvt allocates its own, so the tree that
  // takes them frees them.
  static btDbvtNode* Build(std::span<btDbvtNode* const> leaves);
  // Both trees under one new root; either may be null.
  static btDbvtNode* Join(btDbvtNode* a, btDbvtNode* b);
};

}  // namespace Engine
