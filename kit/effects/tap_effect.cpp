/*
 * Each frame Update turns the pointer's state into at most one particle: from the tap emitter on
 * the first frame of a touch, later from the drag emitter. _buttonDown tells the two apart and
 * falls back to false as soon as nothing is pressed.
 */
#include "kit/effects/tap_effect.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"

namespace Pavobox::Effects {

REGISTER_COMPONENT(TapEffect, "TapEffect");

TapEffect& TapEffect::Create(std::string_view path) {
  TapEffect& effect = Engine::Templates::Instantiate<TapEffect>(path);
  Engine::World::DontDestroyOnLoad(effect.Owner());
  return effect;
}

void TapEffect::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_camera", _camera);
  reader.Require("_particleSystem", _particleSystem);
  reader.Require("_particleOnDrag", _particleOnDrag);
}

const Engine::Camera* TapEffect::ViewCamera() const {
  if (const Engine::Camera* own = _camera.Get()) return own;
  return Engine::World::FindFirst<Engine::Camera>();
}

void TapEffect::Update() {
  if (!Engine::Input::GetPointer() && !Engine::Input::GetPointerDown()) {
    _buttonDown = false;
    return;
  }
  const Vec2 pointer = Engine::Input::PointerPosition();
  const Vec3 position(pointer.x, pointer.y, 0.0f);
  Engine::ParticleSystem* emitter;
  if (!_buttonDown) {
    emitter = _particleSystem.Get();
    _buttonDown = true;
  } else {
    emitter = _particleOnDrag.Get();
    // Returning before _prevPos is stored makes slow movement add up: from x 100 at one pixel a
    // frame, the first drag particle comes at x 148, the next at 196.
    if (Math::Length(position - _prevPos) < DragSpacing) return;
  }
  // Stored even if no emitter or camera is found below.
  _prevPos = position;
  const Engine::Camera* camera = ViewCamera();
  if (emitter == nullptr || camera == nullptr) return;
  const Vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, EmissionDepth}, Engine::Input::ScreenSize());
  emitter->EmitAt({world.x, world.y, camera->GetNode().LocalPosition().z + EmissionDepth}, 1);
}

}  // namespace Pavobox::Effects
