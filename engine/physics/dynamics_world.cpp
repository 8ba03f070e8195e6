#include "engine/physics/dynamics_world.h"

namespace Engine {

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body);
  NoteListed(body, before);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  NoteListed(body, before);
}

void DynamicsWorld::NoteListed(btRigidBody* body, int sizeBefore) {
  if (m_nonStaticRigidBodies.size() > sizeBefore) _listed[body] = sizeBefore;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  if (const auto it = _listed.find(body); it != _listed.end()) {
    const int slot = it->second;
    const int last = m_nonStaticRigidBodies.size() - 1;
    _listed.erase(it);
    if (slot != last) {
      m_nonStaticRigidBodies.swap(slot, last);
      _listed[m_nonStaticRigidBodies[slot]] = slot;
    }
    m_nonStaticRigidBodies.pop_back();
  }
  btCollisionWorld::removeCollisionObject(body);
}

}  // namespace Engine
