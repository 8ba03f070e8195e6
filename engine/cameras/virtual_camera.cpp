/*
 * Works out the lens a virtual camera asks for, from its targets or its own node, and numbers each
 * enabling. State changes nothing, so the brain can ask the live and the outgoing camera in the
 * same frame, and each call reads the targets where they are then.
 */
#include "engine/cameras/virtual_camera.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"

namespace Engine {

REGISTER_COMPONENT(VirtualCamera, "VirtualCamera");

namespace {

// Shared by all virtual cameras and only ever counted up, so a later enabling outranks every
// earlier one; the first gets 1.
std::uint64_t lastActivation = 0;

}  // namespace

void VirtualCamera::ReadFields(FieldReader& reader) {
  reader.Read("_priority", _priority);
  reader.Read("_follow", _follow);
  reader.Read("_lookAt", _lookAt);
  reader.Read("_followOffset", _followOffset);
  reader.Read("_lookAtOffset", _lookAtOffset);
  reader.Read("_offsetsInTargetSpace", _offsetsInTargetSpace);
  if (reader.Read("_fieldOfView", _fieldOfView) && !(_fieldOfView > 0.0f && _fieldOfView < 180.0f)) {
    reader.Fail("_fieldOfView", "must lie between 0 and 180 degrees");
  }
}

void VirtualCamera::OnEnable() { _activationOrder = ++lastActivation; }

CameraState VirtualCamera::State() const {
  const Node& own = GetNode();
  CameraState state{own.Position(), own.Rotation(), _fieldOfView};
  auto offsetFrom = [this](const SceneObject& target, const Vec3& offset) {
    const Node& node = target.GetNode();
    return node.Position() + (_offsetsInTargetSpace ? node.Rotation() * offset : offset);
  };
  if (const SceneObject* follow = _follow.Get()) state.Position = offsetFrom(*follow, _followOffset);
  if (const SceneObject* lookAt = _lookAt.Get()) {
    // Measured from the position after following, so the follow step has to come first.
    const Vec3 direction = offsetFrom(*lookAt, _lookAtOffset) - state.Position;
    // A target on the lens itself gives no direction: keep the node's rotation.
    if (Math::Length(direction) > Math::NormalizeEpsilon) state.Rotation = Math::LookRotation(direction);
  }
  return state;
}

}  // namespace Engine
