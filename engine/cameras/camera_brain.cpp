/*
 * Chooses one virtual camera each LateUpdate and writes its state, or a mix of two states, to the
 * brain's node and Camera. PickLive chooses, Switch runs only when the choice has changed and
 * records where a blend starts, Blended mixes that start with the live camera's state, and Apply
 * writes the result. Apply also keeps it in _output, from which the next blend starts when no
 * outgoing camera can be followed.
 */
#include "engine/cameras/camera_brain.h"

#include "engine/core/component_registry.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/core/scene_graph.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace Engine {

REGISTER_COMPONENT(CameraBrain, "CameraBrain");

CameraBlend FieldCodec<CameraBlend>::Decode(const nlohmann::json& value, FieldReader& reader) {
  if (!value.is_object())
    reader.Fail("expected {\"style\": \"Cut\" or \"EaseInOut\", \"duration\": seconds}, got " + JsonTypeName(value));
  // Keys left out keep their defaults, so {"duration": 1} gives an ease-in-out of one second.
  CameraBlend blend;
  for (const auto& [key, item] : value.items()) {
    if (key == "style") {
      const std::string style = item.is_string() ? item.get<std::string>() : std::string();
      if (style == "Cut") {
        blend.Style = CameraBlend::Kind::Cut;
      } else if (style == "EaseInOut") {
        blend.Style = CameraBlend::Kind::EaseInOut;
      } else {
        reader.Fail("\"style\" must be \"Cut\" or \"EaseInOut\", got " + item.dump());
      }
    } else if (key == "duration") {
      // The range test must come first: 1e39 is not negative, yet it does not fit the float read
      // below.
      if (!FitsFloat(item) || item.get<double>() < 0.0) {
        reader.Fail("\"duration\" must be a number of seconds, 0 or more, got " + item.dump());
      }
      blend.Duration = item.get<float>();
    } else {
      reader.Fail("has no key \"" + key + "\" (it has \"style\" and \"duration\")");
    }
  }
  return blend;
}

void CameraBrain::ReadFields(FieldReader& reader) { reader.Read("_defaultBlend", _defaultBlend); }

void CameraBrain::Start() {
  if (const Camera* camera = GetComponent<Camera>())
    _output.FieldOfView = camera->FieldOfView();
  else
    Log::Warningf("CameraBrain on '{}' has no Camera: it moves the object but sets no field of view", Owner().Name());
  _output.Position = GetNode().Position();
  _output.Rotation = GetNode().Rotation();
}

VirtualCamera* CameraBrain::PickLive() {
  VirtualCamera* best = nullptr;
  Service<SceneGraph>::Get().ForEachLive<VirtualCamera>([&](VirtualCamera& v) {
    // Both comparisons are strict and every enabling gets its own number, so the order of the
    // visit does not affect the winner.
    if (!best || v.Priority() > best->Priority() ||
        (v.Priority() == best->Priority() && v.ActivationOrder() > best->ActivationOrder())) {
      best = &v;
    }
  });
  return best;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* next = PickLive();
  // The second test is for a live camera destroyed with no successor: both pointers are null, but
  // Switch must still clear _hasLive so that the next camera is a cut.
  if (next != _live.Get() || (!next && _hasLive))
    Switch(next);
  else if (_blending)
    _blendElapsed += Time::DeltaTime();
  if (!next) return;
  const CameraState target = next->State();
  // Ending the blend before Apply keeps t below 1 and puts the last step exactly on the target.
  if (_blending && _blendElapsed >= _blendDuration) _blending = false;
  Apply(_blending ? Blended(target) : target);
}

void CameraBrain::Switch(VirtualCamera* next) {
  VirtualCamera* previous = _live.Get();
  const bool cut =
      !_hasLive || !next || _defaultBlend.Style == CameraBlend::Kind::Cut || _defaultBlend.Duration <= 0.0f;
  if (cut) {
    _blending = false;
  } else {
    // The outgoing camera, followed while it lives; in mid-blend, or when the outgoing camera
    // is gone, the view as it stands.
    const bool follow = previous && !_blending;
    _from = follow ? Ref<VirtualCamera>(previous) : Ref<VirtualCamera>();
    _fromState = follow ? previous->State() : _output;
    _blending = true;
    _blendElapsed = 0.0;
    // A copy, so SetDefaultBlend during a blend does not change the one running.
    _blendDuration = _defaultBlend.Duration;
  }
  _live = next;
  _hasLive = next != nullptr;
}

CameraState CameraBrain::Blended(const CameraState& to) {
  if (const VirtualCamera* from = _from.Get()) _fromState = from->State();
  const float t = static_cast<float>(_blendElapsed / _blendDuration);
  // Smoothstep: a quarter of the way through, w = 0.0625 * 2.5 = 0.15625, so a field of view going
  // from 40 to 80 stands at 46.25.
  const float w = t * t * (3.0f - 2.0f * t);
  return {Math::Lerp(_fromState.Position, to.Position, w), Math::Slerp(_fromState.Rotation, to.Rotation, w),
          _fromState.FieldOfView + (to.FieldOfView - _fromState.FieldOfView) * w};
}

void CameraBrain::Apply(const CameraState& state) {
  _output = state;
  GetNode().SetPose(state.Position, state.Rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(state.FieldOfView);
}

}  // namespace Engine
