/*
 * Connects collider components to the physics world. Loading fills the fields through ReadFields,
 * enabling hands the collider to the world in use, and disabling or destroying takes it out of the
 * world that holds its record. Each setter stores its value first and then calls Rebuild, which
 * acts only while there is a record in _body, so a change made outside the world simply waits in
 * the fields.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/mesh_source.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

namespace Engine {

// The string is the "type" that names the component in a prefab's JSON, so changing it breaks the
// prefabs that use it.
REGISTER_COMPONENT(BoxCollider, "BoxCollider");
REGISTER_COMPONENT(SphereCollider, "SphereCollider");
REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider");
REGISTER_COMPONENT(MeshCollider, "MeshCollider");

namespace {

bool IsSize(float v) { return std::isfinite(v) && v >= 0.0f; }
bool IsSize(const Vec3& v) { return IsSize(v.x) && IsSize(v.y) && IsSize(v.z); }

// Reads a size field that must be finite and not negative.
template <typename T>
void ReadSize(FieldReader& reader, std::string_view field, T& out) {
  // Works on a copy, so a field that is not read leaves the default in place. A bad size, such as
  // -1 in a template, ends the load in an AssetError naming the field.
  T value = out;
  if (!reader.Read(field, value)) return;
  if (!IsSize(value)) reader.Fail(field, "must be a finite size of zero or more");
  out = value;
}

// Runtime setters keep the old value when given a bad one, and say so.
template <typename T>
bool AcceptSize(const Collider& collider, std::string_view what, const T& value) {
  if (IsSize(value)) return true;
  Log::Warningf("{} on \"{}\" must be a finite size of zero or more; keeping the old one", what,
                collider.Owner().Name());
  return false;
}

}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
  _isTrigger = trigger;
  Rebuild();
}

void Collider::SetCenter(const Vec3& center) {
  _center = center;
  Rebuild();
}

void Collider::ReadFields(FieldReader& reader) {
  reader.Read("_isTrigger", _isTrigger);
  reader.Read("_center", _center);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::InUse()) world->Attach(*this);
}

void Collider::OnDisable() {
  // Goes through the record's own world, not the one in use, which may be another or none by now.
  if (_body) _body->World().Detach(*this);
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::Rebuild() {
  if (_body) _body->World().Rebuild(*this);
}

void BoxCollider::SetSize(const Vec3& size) {
  if (!AcceptSize(*this, "BoxCollider size", size)) return;
  _size = size;
  Rebuild();
}

void BoxCollider::ReadFields(FieldReader& reader) {
  Collider::ReadFields(reader);
  ReadSize(reader, "_size", _size);
}

void SphereCollider::SetRadius(float radius) {
  if (!AcceptSize(*this, "SphereCollider radius", radius)) return;
  _radius = radius;
  Rebuild();
}

void SphereCollider::ReadFields(FieldReader& reader) {
  Collider::ReadFields(reader);
  ReadSize(reader, "_radius", _radius);
}

void CapsuleCollider::SetSize(float radius, float height) {
  // Both values are checked before either is stored, so a good radius with a bad height changes
  // nothing.
  if (!AcceptSize(*this, "CapsuleCollider radius", radius) || !AcceptSize(*this, "CapsuleCollider height", height)) {
    return;
  }
  _radius = radius;
  _height = height;
  Rebuild();
}

void CapsuleCollider::ReadFields(FieldReader& reader) {
  Collider::ReadFields(reader);
  ReadSize(reader, "_radius", _radius);
  ReadSize(reader, "_height", _height);
}

void MeshCollider::SetMesh(std::shared_ptr<Engine::Mesh> mesh) {
  _mesh = std::move(mesh);
  Rebuild();
}

void MeshCollider::Awake() {
  // A mesh set beforehand wins over the object's mesh source.
  if (_mesh) return;
  if (const auto* source = GetComponent<IMeshSource>()) _mesh = source->Mesh();
}

void MeshCollider::Start() {
  if (!_mesh)
    Log::Warningf("MeshCollider on \"{}\" has no mesh (none set, no MeshFilter mesh): it collides with nothing",
                  Owner().Name());
}

}  // namespace Engine
