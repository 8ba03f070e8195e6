// Cameras: virtual cameras (virtual_camera.h) say where a view could be; the CameraBrain on
// the real camera (the object with Engine::Camera) puts it at the live one every LateUpdate,
// after the objects and targets have moved. The live camera is the active, enabled virtual
// camera of highest priority, ties going to the one enabled last. When the live camera
// changes, the brain blends from the previous view to the new one with its default blend:
// a cut, or ease-in-out (smoothstep) over a duration, interpolating position, rotation (the
// shortest way) and field of view. The previous camera is followed while the blend runs;
// a change in mid-blend starts a new blend from the view as it is. The first live camera,
// and one that follows a moment with none, is a cut. With no live camera the real camera
// stays where it is. Depends on engine/core and engine/render (Camera).
//
// Template fields of "CameraBrain":
//   "_defaultBlend": {"style": "EaseInOut", "duration": 2.0}    style "Cut" | "EaseInOut"
#pragma once

#include "engine/cameras/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace Engine {

struct CameraBlend {
  enum class Kind { Cut, EaseInOut };
  Kind Style = Kind::EaseInOut;
  float Duration = 2.0f;  // seconds of scaled game time; 0 is a cut
};

template <>
struct FieldCodec<CameraBlend> {
  static CameraBlend Decode(const nlohmann::json& value, FieldReader& reader);
};

class CameraBrain : public Component {
 public:
  const CameraBlend& DefaultBlend() const { return _defaultBlend; }
  void SetDefaultBlend(const CameraBlend& blend) { _defaultBlend = blend; }

  bool IsBlending() const { return _blending; }
  // The live virtual camera (the one blended to); none when no virtual camera is active.
  VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }

  void ReadFields(FieldReader& reader) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  static VirtualCamera* PickLive();
  void Switch(VirtualCamera* next);
  CameraState Blended(const CameraState& to);
  void Apply(const CameraState& state);

  CameraBlend _defaultBlend;
  Ref<VirtualCamera> _live;
  bool _hasLive = false;  // stays set when the live camera is destroyed, so its successor blends
  bool _blending = false;
  Ref<VirtualCamera> _from;  // followed while it exists; otherwise _fromState stays as it was
  CameraState _fromState;
  double _blendElapsed = 0.0;  // double: a 1 s blend of exact 1/60 s frames ends on frame 60
  float _blendDuration = 0.0f;
  CameraState _output;
};

}  // namespace Engine
