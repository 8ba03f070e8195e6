// Test support for the physics tests: counting fixed steps under the exact frame clock,
// and building bodies in a line. Used only by *_test.cpp files.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"

namespace Engine::Testing {

class StepCounter : public Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

// Counts fixed steps from the first frame on; RunSteps runs whole 1/60 s frames until the
// given number of further steps has passed.
class PhysicsClock {
 public:
  explicit PhysicsClock(Runtime& runtime)
      : _runtime(runtime), _counter(World::Create("Step Counter").AddComponent<StepCounter>()) {
    World::DontDestroyOnLoad(_counter.Owner());
  }

  void RunSteps(int n) {
    const int target = _counter.steps + n;
    while (_counter.steps < target) _runtime.RunFrames(1);
  }

 private:
  Runtime& _runtime;
  StepCounter& _counter;
};

// An object at the position with a collider of type T (configured by the callback).
template <typename T, typename Configure>
T& AddCollider(const std::string& name, const Vec3& position, Configure configure, Node* parent = nullptr) {
  SceneObject& object = World::Create(name, parent);
  object.GetNode().SetLocalPosition(position);
  T& collider = object.AddComponent<T>();
  configure(collider);
  return collider;
}

// A shape's bounds at rest: they differ with every dimension of every primitive kind.
inline btVector3 Extent(const btCollisionShape& shape) {
  btTransform identity;
  identity.setIdentity();
  btVector3 low, high;
  shape.getAabb(identity, low, high);
  return high - low;
}

}  // namespace Engine::Testing
