/*
 * Moves the squad along the track in physics steps and keeps track of which runner stands in which
 * lane. Initialize must come first, since it sets the track, the lane offsets and the slot table;
 * LocatePlayerUnits then places the runners by those offsets, and Run lets FixedUpdate advance. A
 * swipe passes through GetSwapIndex, which picks two slots, to SwapUnitPosition, which starts the
 * tweens and updates the table. Other queries go through that table, so they see the new order at
 * once.
 */
#include "app/game/squad/player_unit_dolly.h"

#include <glm/common.hpp>

#include "app/game/squad/camera_follower.h"
#include "app/game/squad/lane_layout.h"
#include "engine/cameras/virtual_camera.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_input.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(PlayerUnitDolly, "PlayerUnitDolly");

void PlayerUnitDolly::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_trackingCamera", _trackingCamera, "must refer to a VirtualCamera");
  reader.RequireLinked("_clearCamera", _clearCamera, "must refer to a VirtualCamera");
  reader.Read("_follower", _follower);
}

void PlayerUnitDolly::Initialize(const IRunWay& runWay, float speed) {
  _didReachGoal = false;
  _isRunning = false;
  _isPausing = false;
  // The track is kept as a plain pointer, so it must outlive the dolly's use of it.
  _runWay = &runWay;
  _speed = speed;
  _currentSpeed = 0.0f;
  _distance = runWay.StartDistance();

  PositionInfo info;
  Vec3 ahead(0.0f), left(0.0f);
  runWay.GetStartPoint(info, ahead, left);
  _goal = runWay.GetPointAt(runWay.Length());
  // Flattened so that the run past the track's end stays level even if the track ends on a slope.
  _goal.Forward = Math::Normalize(Vec3(_goal.Forward.x, 0.0f, _goal.Forward.z));

  Engine::Node& node = GetNode();
  node.SetPosition(info.Position);
  // The rotation must be set before the lane offsets are worked out, because they are turned into
  // the dolly's own frame with its inverse.
  node.LookAt(ahead, info.Normal);
  // The lane offsets lie across the track in the dolly's own frame, so the lanes stay lanes
  // on a track that does not start facing the world's forward axis.
  const Vec3 pitch = glm::inverse(node.Rotation()) * (left * runWay.LinePitch());
  _playerUnitOffsets = {-pitch, Vec3(0.0f), pitch};
  _unitLookUpTable = {0, 1, 2};
  if (_trackingCamera) _trackingCamera->SetPriority(TrackingPriority);
  if (_clearCamera) {
    _clearCamera->SetPriority(ClearPriorityLow);
    // Kept as the base for CentreClearCamera, so that repeated calls replace the shift instead of
    // adding to it.
    _clearFollowOffset = _clearCamera->FollowOffset();
    _clearLookAtOffset = _clearCamera->LookAtOffset();
  }
}

void PlayerUnitDolly::LocatePlayerUnits(const PlayerUnits& units) {
  _units = units;
  for (std::size_t i = 0; i < _units.size(); ++i) {
    if (!_units[i]) continue;
    _units[i]->GetNode().SetParent(&GetNode(), true);
    // The index serves as both runner and slot, which matches the table as Initialize leaves it
    // but not after a swap.
    _units[i]->SetPosition(_playerUnitOffsets[i]);
  }
}

void PlayerUnitDolly::Stop() {
  // Distance and speed are kept, so a later Run goes on from the same place at the same speed.
  _isRunning = false;
  for (const auto& unit : _units) {
    if (unit) unit->Stop();
  }
}

void PlayerUnitDolly::Pause(bool pause) {
  _isPausing = pause;
  for (const auto& unit : _units) {
    if (unit) unit->Pause(pause);
  }
}

void PlayerUnitDolly::EnableClearCamera(bool clear) {
  if (_clearCamera) _clearCamera->SetPriority(clear ? ClearPriorityHigh : ClearPriorityLow);
}

void PlayerUnitDolly::CentreClearCamera() {
  if (!_clearCamera) return;
  Vec3 low(0.0f), high(0.0f);
  bool any = false;
  for (int slot = 0; slot < 3; ++slot) {
    const PlayerUnit* unit = UnitInSlot(slot);
    if (unit == nullptr || !unit->IsAlive) continue;
    // The slot's own offset: a runner still changing lanes at the goal ends there.
    const Vec3& at = _playerUnitOffsets[static_cast<std::size_t>(slot)];
    // The first living runner sets both bounds. Starting from zero would pull the middle lane in:
    // a lone runner in slot 0 would give half its offset instead of all of it. With nobody alive
    // the centre stays zero and the camera returns to its base offsets.
    low = any ? glm::min(low, at) : at;
    high = any ? glm::max(high, at) : at;
    any = true;
  }
  const Vec3 centre = (low + high) * 0.5f;
  _clearCamera->SetFollowOffset(_clearFollowOffset + centre);
  _clearCamera->SetLookAtOffset(_clearLookAtOffset + centre);
}

void PlayerUnitDolly::FixedUpdate() {
  if (!_isRunning || _isPausing || !_runWay) return;
  // With a top speed of 10 the squad moves at 1 in the first step and reaches 10 in the tenth.
  _currentSpeed = std::min(_speed, _currentSpeed + Acceleration);
  _distance += _currentSpeed * Engine::Time::FixedDeltaTime();

  const PositionInfo p = _runWay->GetPointAt(_distance);
  Vec3 position = p.Position;
  Vec3 facing = p.Forward;
  Vec3 up = p.Normal;
  const float over = _distance - _runWay->Length();
  // On a track 100 long, a distance of 103 puts the dolly 3 units straight beyond the end point,
  // upright.
  if (over > 0.0f) {
    position = _goal.Position + _goal.Forward * over;
    facing = _goal.Forward;
    up = Vec3(0.0f, 1.0f, 0.0f);
  }
  if (over >= GoalRunOn) {
    _isRunning = false;
    // Sets the final distance to the same value however far the last step overshot.
    _distance = _runWay->Length() + GoalRunOn;
    _didReachGoal = true;
  }
  Engine::Node& node = GetNode();
  node.SetPosition(position);
  node.LookAt(position + facing, up);
}

PlayerUnit* PlayerUnitDolly::UnitInSlot(int slot) const {
  if (!IsSlot(slot)) return nullptr;
  // The table turns the slot into a runner's index. A dead runner is still returned, so callers
  // check IsAlive themselves.
  return _units[static_cast<std::size_t>(_unitLookUpTable[static_cast<std::size_t>(slot)])].Get();
}

int PlayerUnitDolly::GetPositionPattern() const {
  int pattern = 0;
  for (int slot = 0; slot < 3; ++slot) {
    const PlayerUnit* unit = UnitInSlot(slot);
    if (unit && unit->IsAlive) pattern |= 1 << slot;
  }
  return pattern;
}

void PlayerUnitDolly::GetSwapIndex(float x, float direction, int& from, int& to) const {
  const int pattern = GetPositionPattern();
  if (pattern == 0) {
    from = to = -1;
    return;
  }
  // Slot 0 is on the right, so a swipe to the right lowers the slot number. A direction of zero
  // takes the +1 step too.
  const int step = direction > 0.0f ? -1 : 1;
  const float width = Engine::Input::ScreenSize().x;
  // The guard avoids dividing by a zero width. At x = 900 of 1080 with all alive, the fraction
  // 0.833 gives slot 0, and a swipe to the right then makes to -1.
  from = LaneLayout::SlotAt(width > 0.0f ? x / width : 0.0f, pattern);
  to = from + step;
}

void PlayerUnitDolly::SwapUnitPosition(int from, int to) {
  if (!IsSlot(from)) return;
  if (!IsSlot(to)) {
    Engine::Log::Debugf("TO = {}", to);
    return;
  }
  const auto f = static_cast<std::size_t>(from);
  const auto t = static_cast<std::size_t>(to);
  const int a = _unitLookUpTable[f];
  const int b = _unitLookUpTable[t];
  PlayerUnit* unitA = _units[static_cast<std::size_t>(a)].Get();
  PlayerUnit* unitB = _units[static_cast<std::size_t>(b)].Get();
  const bool aliveA = unitA && unitA->IsAlive;
  const bool aliveB = unitB && unitB->IsAlive;
  // Each runner curves only if the other one lives and has to be passed; a dead or missing one is
  // not moved.
  if (aliveA) unitA->MovePosition(_playerUnitOffsets[t], aliveB);
  if (aliveB) unitB->MovePosition(_playerUnitOffsets[f], aliveA);
  // The table changes even when a runner is dead, so it stays a permutation of the three. Swapping
  // slots 0 and 1 turns {0, 1, 2} into {1, 0, 2}.
  _unitLookUpTable[f] = b;
  _unitLookUpTable[t] = a;
}

void PlayerUnitDolly::CombineUnits(int from, int to) {
  PlayerUnit* first = UnitInSlot(from);
  PlayerUnit* second = UnitInSlot(to);
  // IsValid guards against merging twice. The hidden runner keeps its slot and stays alive, so it
  // still counts in the position pattern.
  if (!first || !second || !first->IsValid) return;
  second->AddColor(first->Color());
  first->Show(false);
}

// Needs the same from and to as the merge, since the hidden runner is looked up by its slot.
void PlayerUnitDolly::DecombineUnits(int from, int to) {
  PlayerUnit* first = UnitInSlot(from);
  PlayerUnit* second = UnitInSlot(to);
  if (!first || !second || first->IsValid) return;
  second->RestoreColor();
  first->Show(true);
}

bool PlayerUnitDolly::IsAnyUnitMoving() const {
  for (const auto& unit : _units) {
    if (unit && unit->IsMoving) return true;
  }
  return false;
}

bool PlayerUnitDolly::IsAnyUnitAlive() const {
  for (const auto& unit : _units) {
    if (unit && unit->IsAlive) return true;
  }
  return false;
}

}  // namespace App::GameScene::Entities
