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
  body->setUserIndex3(m_nonStaticRigidBodies.size() > sizeBefore ? sizeBefore : Unlisted);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  const int slot = body->getUserIndex3();
  // Static bodies are not listed; the entry is checked, so a body another world listed is not
  // taken for one of ours.
  if (slot != Unlisted && slot < m_nonStaticRigidBodies.size() && m_nonStaticRigidBodies[slot] == body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (slot != last) {
      m_nonStaticRigidBodies.swap(slot, last);
      m_nonStaticRigidBodies[slot]->setUserIndex3(slot);
    }
    m_nonStaticRigidBodies.pop_back();
    body->setUserIndex3(Unlisted);
  }
  btCollisionWorld::removeCollisionObject(body);
}

}  // namespace Engine
