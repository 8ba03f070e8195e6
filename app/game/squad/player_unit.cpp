/*
 * Builds the three runners from a template and handles their colour, sideways tweens, animation
 * triggers and removal from play. Colour changes go through one material copy per runner, which
 * its renderers share, so recolouring that copy recolours the whole runner. Lane changes raise
 * IsMoving and hand their tween to a single slot that ends the one before. Being thrown away
 * clears IsAlive, while the merge path hides a runner through IsValid, so the two states stay
 * separate.
 */
#include "app/game/squad/player_unit.h"

#include "app/game/squad/dead_player_unit.h"
#include "app/game/squad/runner_art.h"
#include "base/extensions/catmull_rom.h"
#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(PlayerUnit, "PlayerUnit");

namespace {

constexpr const char* RunTrigger = "Run";
constexpr const char* IdleTrigger = "Idle";
constexpr const char* ClearTrigger = "Clear";

}  // namespace

PlayerUnits PlayerUnit::Create() {
  PlayerUnits units;
  for (std::size_t i = 0; i < units.size(); ++i) {
    PlayerUnit& unit = Engine::Templates::Instantiate<PlayerUnit>(TemplatePath);
    unit.SetColor(Colors[i]);
    units[i] = &unit;
  }
  return units;
}

void PlayerUnit::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_animator", _animator, "must refer to the runner's Animator");
  reader.RequireLinked("_rigidbody", _rigidbody, "must refer to the runner's Rigidbody");
  reader.RequireLinked("_axis", _axis, "must refer to the node of the runner's model");
  reader.RequireLinked("_playerMaterial", _playerMaterial, "must name the runners' base material");
  reader.Require("_deadUnitTemplate", _deadUnitTemplate);
  reader.Read("_emblems", _emblems);
  // The list itself is optional, but an entry that refers to nothing is reported as a template
  // error.
  for (const auto& emblem : _emblems) {
    if (!emblem) reader.Fail("_emblems", "every entry must refer to a MeshFilter");
  }
}

void PlayerUnit::SetColor(UnitColor color) {
  _color = color;
  ShowColor(color);
  // A mixed colour recolours the material but leaves the emblem as it was.
  if (!UnitColorExtension::IsSingle(color)) return;
  const auto emblem = Engine::RenderAssets::LoadMesh(RunnerArt::EmblemMeshName(color));
  for (const auto& filter : _emblems) {
    if (filter) filter->SetMesh(emblem);
  }
}

const std::shared_ptr<Engine::Material>& PlayerUnit::GetMaterial() {
  // Copying keeps the shared base material unchanged, so colouring one runner does not tint the
  // others.
  if (!_material) _material = _playerMaterial->Copy();
  return _material;
}

// Every part drawn in the base material takes the runner's own copy.
void PlayerUnit::ShowColor(UnitColor color) {
  const auto& material = GetMaterial();
  material->SetColor(ToColor(color));
  for (Engine::MeshRenderer* r : Owner().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
    // After the first call the renderers already hold the copy, so later calls match nothing here
    // and work through the colour set above.
    if (r->SharedMaterial() == _playerMaterial) r->SetSharedMaterial(material);
  }
}

void PlayerUnit::SetPosition(const Vec3& pos) { GetNode().SetLocalPose(pos, Math::Identity()); }

void PlayerUnit::MovePosition(const Vec3& toPos, bool moveCurvy) {
  IsMoving = true;
  Engine::Node& node = GetNode();
  if (!moveCurvy) {
    StartMove(Engine::Tweens::LocalMove(node, toPos, StraightMoveSeconds));
    return;
  }
  // The curve is shared by the tween's getter and setter, which keep it alive after this method
  // returns. The tween runs Ratio up to 1 and each step places the runner at the curve's current
  // point.
  auto curve = std::make_shared<Pavobase::CatmullRom>(node.LocalPosition(), toPos, Vec3(0.0f, 1.0f, 0.0f));
  auto tween = Engine::Tweens::To([curve] { return curve->Ratio; },
                                  [curve, &node](float ratio) {
                                    curve->Ratio = ratio;
                                    node.SetLocalPosition(curve->Current());
                                  },
                                  1.0f, CurvedMoveSeconds);
  tween.SetTarget(Owner());
  StartMove(tween);
}

// A new lane change replaces one under way, so two tweens never pull at the runner.
void PlayerUnit::StartMove(Engine::TweenHandle tween) {
  _move.Kill();
  _move = tween;
  // The callback captures this, and the curved tween also holds the node by reference, which is
  // why OnDestroy kills the move.
  _move.OnComplete([this] { IsMoving = false; });
}

void PlayerUnit::Run() { _animator->SetTrigger(RunTrigger); }
void PlayerUnit::Stop() { _animator->SetTrigger(IdleTrigger); }
void PlayerUnit::Dance() { _animator->SetTrigger(ClearTrigger); }

void PlayerUnit::Pause(bool pause) { _animator->SetSpeed(pause ? 0.0f : 1.0f); }

void PlayerUnit::ThrownAway() {
  // A second hit on the same runner does nothing, so no second body is spawned.
  if (!IsAlive) return;
  const Vec3 position = GetNode().Position();
  // A broken body template costs the effect, not the game: the runner still leaves.
  try {
    DeadPlayerUnit& body = Engine::Templates::Instantiate<DeadPlayerUnit>(_deadUnitTemplate);
    // The body gets the runner's own material and so appears in the colour the runner shows at
    // that moment.
    body.Initialize(GetMaterial(), position);
  } catch (const Engine::AssetError& e) {
    Engine::Log::Errorf("PlayerUnit '{}': the thrown body cannot be spawned: {}", Owner().Name(), e.what());
  }
  Owner().SetActive(false);
  IsAlive = false;
}

// The mix is not stored in _color, so RestoreColor can return to the runner's own colour, and a
// second call mixes with that colour rather than with the earlier mix.
void PlayerUnit::AddColor(UnitColor color) { GetMaterial()->SetColor(ToColor(color | _color)); }

void PlayerUnit::RestoreColor() { GetMaterial()->SetColor(ToColor(_color)); }

void PlayerUnit::Show(bool show) {
  IsValid = show;
  Owner().SetActive(show);
  // The trigger is set after the object has been activated again.
  if (show) Run();
}

void PlayerUnit::OnDestroy() {
  _move.Kill();
  for (Engine::MeshRenderer* r : Owner().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
    // Puts the base material back on the renderers before the runner gives up its copy.
    if (r->SharedMaterial() == _material) r->SetSharedMaterial(_playerMaterial);
  }
  _material.reset();
}

}  // namespace App::GameScene::Entities
