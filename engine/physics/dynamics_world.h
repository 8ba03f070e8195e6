// Bullet's dynamics world with a removal that costs the same for every body. Bullet finds a
// leaving body in its list of moving bodies by a search from the front; every kinematic
// rigid body is in that list, so tearing down a stage of many of them took time growing with
// the square of their number. Here each listed body keeps its position in the list itself
// (its third user index, which Bullet leaves to its user), so neither adding nor removing a
// body looks anything up.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace Engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  // Same outcome as Bullet's own: the last listed body takes the leaving one's place.
  void removeRigidBody(btRigidBody* body) override;

 private:
  static constexpr int Unlisted = -1;
  void NoteListed(btRigidBody* body, int sizeBefore);
};

}  // namespace Engine
