// A coloured block standing in a lane. A runner of its colour smashes it (100 points, a
// fragment burst and the burst's sound); a runner of any other colour is thrown off the
// course with a sound of its own. Every smash is told to the listeners of Smashed (the HUD's
// score pops), with where the block stood and the points it gave.
#pragma once

#include "app/game/values/unit_color.h"
#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/ui/ui_event.h"
#include "math/quat.h"
#include "math/vec.h"

namespace App::GameScene::Entities {

class Obstacle final : public Engine::Component {
 public:
  static constexpr int SmashScore = 100;

  // Spawns "Prefabs/Obstacles/<colour name>" at a world pose, at the scene root.
  static Obstacle& Create(UnitColor color, const Vec3& position, const Quat& rotation);

  UnitColor Color() const { return _color; }
  // Raised at every smash with the block's world position and the points; main thread only.
  static Engine::UiEvent<const Vec3&, int>& Smashed();

  // The contact rule: only tagged runners count, and only exact colour equality smashes.
  void OnTriggerEnter(Engine::Collider& other) override;
  void ReadFields(Engine::FieldReader& reader) override;

 private:
  void Smash();
  static void PlaySound(const char* id);

  UnitColor _color = UnitColor::Red;
  Engine::TemplateRef _garbageTemplate;
};

}  // namespace App::GameScene::Entities
