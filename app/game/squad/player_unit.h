// One of the three coloured runners. The dolly carries it in a lane; the runner itself only
// moves sideways, on a short tween, when it swaps lanes. It shows its colour through its own
// copy of the runner material and its emblem, plays its run, idle and victory animations, and
// when an obstacle of another colour throws it away it leaves a tumbling body behind and drops
// out of the squad. Depends on the progress values, the foundation's curve and the engine.
//
// Template fields of "PlayerUnit" (all required but "_emblems"):
//   "_animator": {"ref": ""}            the Animator with the triggers "Run", "Idle", "Clear"
//   "_rigidbody": {"ref": ""}           a kinematic Rigidbody: the dolly moves the runner
//   "_axis": {"ref": "Axis"}            the node of the model the clips animate
//   "_playerMaterial": "Materials/..."  the base material; renderers using it show the colour
//   "_deadUnitTemplate": "Prefabs/..."  the thrown body, with a DeadPlayerUnit at its root
//   "_emblems": [{"ref": "..."}]        mesh filters that show the colour's emblem
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/game/stage/iplayer_unit.h"
#include "app/game/values/unit_color.h"
#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "math/vec.h"

namespace Engine {
class Animator;
class MeshFilter;
class Rigidbody;
}  // namespace Engine

namespace App::GameScene::Entities {

class PlayerUnit;
using PlayerUnits = std::array<Engine::Ref<PlayerUnit>, 3>;

class PlayerUnit final : public Engine::Component, public IPlayerUnit {
 public:
  static constexpr const char* TemplatePath = "Prefabs/PlayerUnit";
  static constexpr const char* Tag = "PlayerUnit";
  // The colours of the three runners, in creation order.
  static constexpr std::array<UnitColor, 3> Colors{UnitColor::Green, UnitColor::Yellow, UnitColor::Red};
  static constexpr float CurvedMoveSeconds = 0.3f;
  static constexpr float StraightMoveSeconds = 0.25f;

  // Spawns the squad at the scene root: green, yellow and red.
  static PlayerUnits Create();

  void SetColor(UnitColor color);
  UnitColor Color() const override { return _color; }
  // The runner's own copy of the base material, made on first need.
  const std::shared_ptr<Engine::Material>& GetMaterial();

  // Places the runner in its parent's frame, upright.
  void SetPosition(const Vec3& pos);
  // A lane change to a local position: curved (bowing forward when moving right, backward
  // when moving left) when it crosses a living partner, otherwise straight.
  void MovePosition(const Vec3& toPos, bool moveCurvy);

  // The animator's "Run", "Idle" and "Clear".
  void Run();
  void Stop();
  void Dance();
  // Freezes or resumes the animation only; a lane change under way runs on.
  void Pause(bool pause);

  // Takes the runner out of the game, leaving a thrown body where it was.
  void ThrownAway() override;

  // The merge path: shows the mix with another colour while keeping its own.
  void AddColor(UnitColor color);
  void RestoreColor();
  void Show(bool show);

  Engine::Animator& Animator() const { return *_animator; }
  Engine::SceneObject& Axis() const { return *_axis; }

  bool IsValid = true;
  bool IsAlive = true;
  bool IsMoving = false;

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void OnDestroy() override;

 private:
  void ShowColor(UnitColor color);
  void StartMove(Engine::TweenHandle tween);

  UnitColor _color = UnitColor::Green;
  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<Engine::SceneObject> _axis;
  std::shared_ptr<Engine::Material> _playerMaterial;
  Engine::TemplateRef _deadUnitTemplate;
  std::vector<Engine::Ref<Engine::MeshFilter>> _emblems;
  std::shared_ptr<Engine::Material> _material;
  Engine::TweenHandle _move;
};

}  // namespace App::GameScene::Entities
