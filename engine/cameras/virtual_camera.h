// A virtual camera: a placement the CameraBrain may put the real camera at. It follows a
// target at an offset and looks at another, or, without targets, is wherever its own node
// is (other code may move it; the brain only reads it). The highest priority wins.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "math/quat.h"
#include "math/vec.h"

namespace Engine {

// Where a lens is and how wide it sees.
struct CameraState {
  Vec3 Position{0.0f};
  Quat Rotation = Math::Identity();
  float FieldOfView = 60.0f;
};

class VirtualCamera : public Component {
 public:
  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }

  SceneObject* Follow() const { return _follow.Get(); }
  void SetFollow(Ref<SceneObject> target) { _follow = target; }
  void SetFollow(Node& target) { _follow = &target.Owner(); }
  SceneObject* LookAt() const { return _lookAt.Get(); }
  void SetLookAt(Ref<SceneObject> target) { _lookAt = target; }
  void SetLookAt(Node& target) { _lookAt = &target.Owner(); }

  // Added to the follow target's position; in world axes, or turned with the target when
  // OffsetsInTargetSpace is set.
  const Vec3& FollowOffset() const { return _followOffset; }
  void SetFollowOffset(const Vec3& offset) { _followOffset = offset; }
  // Added to the look-at target's position, in the same space as the follow offset.
  const Vec3& LookAtOffset() const { return _lookAtOffset; }
  void SetLookAtOffset(const Vec3& offset) { _lookAtOffset = offset; }
  bool OffsetsInTargetSpace() const { return _offsetsInTargetSpace; }
  void SetOffsetsInTargetSpace(bool on) { _offsetsInTargetSpace = on; }

  // Vertical field of view of the lens, degrees.
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

  // The lens this camera asks for now: position from the follow target (or its own node),
  // rotation towards the look-at point with world up (or its own node's rotation).
  CameraState State() const;
  // Rises every time a virtual camera is enabled; the latest wins a priority tie.
  std::uint64_t ActivationOrder() const { return _activationOrder; }

  void ReadFields(FieldReader& reader) override;

 protected:
  const std::type_info* LiveListType() const override { return &typeid(VirtualCamera); }
  void OnEnable() override;

 private:
  int _priority = 10;
  Ref<SceneObject> _follow;
  Ref<SceneObject> _lookAt;
  Vec3 _followOffset{0.0f};
  Vec3 _lookAtOffset{0.0f};
  bool _offsetsInTargetSpace = false;
  float _fieldOfView = 60.0f;
  std::uint64_t _activationOrder = 0;
};

}  // namespace Engine
