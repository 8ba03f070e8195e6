/*
 * Decides what happens when something touches a coloured block. Create picks the template by
 * colour, ReadFields checks what the template says, and OnTriggerEnter either smashes the block or
 * has the runner thrown away. Smash passes the block's colour and position on to a Garbage burst
 * and removes the block.
 */
#include "app/game/stage/obstacle.h"

#include "app/game/stage/garbage.h"
#include "app/game/stage/iplayer_unit.h"
#include "app/game/values/global_var.h"
#include "app/game/values/sound_ids.h"
#include "base/sounds/sound_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace App::GameScene::Entities {

// The string is the "type" by which templates name this component.
REGISTER_COMPONENT(Obstacle, "Obstacle");

namespace {

std::string TemplatePath(UnitColor color) { return "Prefabs/Obstacles/" + UnitColorExtension::Name(color); }

// Made once for each colour: a stage spawns hundreds of obstacles.
const std::string& TemplatePathOfSingle(UnitColor color) {
  static const std::string paths[] = {TemplatePath(UnitColor::Red), TemplatePath(UnitColor::Yellow),
                                      TemplatePath(UnitColor::Green)};
  // Whatever is neither Red nor Yellow ends up as Green, so callers must pass a single colour.
  return paths[color == UnitColor::Red ? 0 : color == UnitColor::Yellow ? 1 : 2];
}

}  // namespace

Obstacle& Obstacle::Create(UnitColor color, const Vec3& position, const Quat& rotation) {
  const auto spawn = [&](const std::string& path) -> Obstacle& {
    return Engine::Templates::Instantiate<Obstacle>(path, position, rotation);
  };
  // A combined colour gets a path of its own, such that the missing template is reported instead
  // of a green block appearing.
  return UnitColorExtension::IsSingle(color) ? spawn(TemplatePathOfSingle(color)) : spawn(TemplatePath(color));
}

void Obstacle::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_color", _color);
  if (!UnitColorExtension::IsSingle(_color)) reader.Fail("_color", "must be a single colour: Red, Yellow or Green");
  reader.Require("_garbageTemplate", _garbageTemplate);
}

void Obstacle::OnTriggerEnter(Engine::Collider& other) {
  Engine::SceneObject& object = other.Owner();
  if (!object.CompareTag("PlayerUnit")) return;
  auto* unit = object.GetComponent<IPlayerUnit>();
  if (!unit) return;
  // Whole values are compared: a Red|Yellow runner is thrown away by a Red block.
  if (unit->Color() == _color) {
    Smash();
  } else {
    PlaySound(SoundIds::Thrown);
    unit->ThrownAway();
  }
}

void Obstacle::PlaySound(const char* id) {
  Pavobase::Sounds::SoundManager::Instance().Play(Pavobase::Sounds::SoundKind::Se, id, 0);
}

Engine::UiEvent<const Vec3&, int>& Obstacle::Smashed() {
  // Built on first use and shared by all blocks, so listeners outlast the block that raised the
  // event.
  static Engine::UiEvent<const Vec3&, int> smashed;
  return smashed;
}

void Obstacle::Smash() {
  // The score is raised before the event, so listeners already see the new total.
  GlobalVar::AddScore(SmashScore);
  Smashed().Invoke(GetNode().Position(), SmashScore);
  PlaySound(SoundIds::Hit2);
  // A broken burst template costs the effect, not the game: it is reported and play goes on.
  try {
    Engine::SceneObject& burst = Engine::Templates::Instantiate(_garbageTemplate);
    if (auto* garbage = burst.GetComponent<Garbage>()) {
      garbage->Initialize(_color, GetNode().Position());
    } else {
      Engine::Log::Errorf("Obstacle '{}': burst template \"{}\" has no Garbage component", Owner().Name(),
                          _garbageTemplate.Path());
      // Without Garbage nothing would count the burst down, and it would stay in the scene.
      Engine::World::Destroy(burst);
    }
  } catch (const Engine::AssetError& e) {
    Engine::Log::Errorf("Obstacle '{}': the fragment burst cannot be spawned: {}", Owner().Name(), e.what());
  }
  // Stands outside the try so that the block goes even when its burst failed, and comes last
  // because the steps above still use its position and name.
  Engine::World::Destroy(Owner());
}

}  // namespace App::GameScene::Entities
