// Colliders: the shapes physics tests. A collider without a rigid body on its object is
// kinematic: it follows its node every fixed step (runners are moved by their parent, not by
// forces). A trigger collider reports, once per contact, OnTriggerEnter to the components of
// both objects, and never pushes anything. The node's lossy scale scales the shape; ray casts
// see the collider on its object's layer. A collider is in the world while it is enabled on an
// active object: disabling it takes it out at once.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/geometry/mesh.h"
#include "math/vec.h"

namespace Engine {

class PhysicsBody;  // the physics world's record of a collider (Bullet objects)

class Collider : public Component {
 public:
  // Out of line, where the physics record's type is complete.
  Collider();
  ~Collider() override;
  bool IsTrigger() const { return _isTrigger; }
  void SetTrigger(bool trigger);
  // Centre of the shape in the object's local space.
  const Vec3& Center() const { return _center; }
  void SetCenter(const Vec3& center);
  void ReadFields(FieldReader& reader) override;

  PhysicsBody* Body() const { return _body.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Rebuilds the physics record after a change of shape.
  void Rebuild();

 private:
  friend class PhysicsWorld;
  bool _isTrigger = false;
  Vec3 _center{0.0f};
  std::unique_ptr<PhysicsBody> _body;
};

class BoxCollider final : public Collider {
 public:
  // Full size of the box in local units.
  const Vec3& Size() const { return _size; }
  void SetSize(const Vec3& size);
  void ReadFields(FieldReader& reader) override;

 private:
  Vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  void ReadFields(FieldReader& reader) override;

 private:
  float _radius = 0.5f;
};

// Upright along the local y axis.
class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return _radius; }
  float Height() const { return _height; }
  void SetSize(float radius, float height);
  void ReadFields(FieldReader& reader) override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
};

// A triangle mesh that follows its node; takes its object's MeshFilter mesh when added, unless
// one is set, and takes up later changes of the mesh's data. Both faces collide; a ray hit's
// normal faces the side the ray came from.
class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<Engine::Mesh>& SharedMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Engine::Mesh> mesh);

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::shared_ptr<Engine::Mesh> _mesh;
};

}  // namespace Engine
