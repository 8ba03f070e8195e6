// The squad's carrier: an invisible object that runs along the runway with the three runners
// as children, one per lane. Once per physics step it speeds up by 1 to its top speed, moves
// on along the track, banks with it, runs straight on past the track's end and reports the
// goal 7.5 units beyond it. It keeps which runner stands in which slot (slot 0 on the right,
// 1 in the middle, 2 on the left, as seen in the direction of travel), turns a swipe into
// the two slots to swap, and swaps them. It also owns the priorities of the stage's tracking
// and clear cameras. Depends on the track, the runners and the engine's cameras.
//
// Template fields of "PlayerUnitDolly":
//   "_trackingCamera": {"ref": "..."}   the VirtualCamera of play (required)
//   "_clearCamera": {"ref": "..."}      the VirtualCamera of the clear screen (required)
//   "_follower": {"ref": "..."}         the CameraFollower that rides beside the dolly
#pragma once

#include <array>

#include "app/game/squad/player_unit.h"
#include "app/game/track/irun_way.h"
#include "app/game/track/position_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vec.h"

namespace Engine {
class VirtualCamera;
}

namespace App::GameScene::Entities {

class CameraFollower;

class PlayerUnitDolly final : public Engine::Component {
 public:
  // How far past the track's end the goal lies.
  static constexpr float GoalRunOn = 7.5f;
  // Added to the speed every physics step, whatever the step's length.
  static constexpr float Acceleration = 1.0f;
  static constexpr int TrackingPriority = 10;
  static constexpr int ClearPriorityLow = 1;
  static constexpr int ClearPriorityHigh = 50;

  // Puts the dolly at the start of the track, at rest, with the slots in their first order.
  void Initialize(const IRunWay& runWay, float speed);
  // Takes the runners as children: runner i stands in slot i.
  void LocatePlayerUnits(const PlayerUnits& units);

  void Run() { _isRunning = true; }
  // Stops the squad; the runners stand idle.
  void Stop();
  // Holds the squad where it is and freezes the runners' animations, or lets them go on.
  void Pause(bool pause);
  // Puts the clear camera in front (50) or behind the tracking camera (1).
  void EnableClearCamera(bool clear);
  // Moves the clear camera sideways, with the point it looks at, to the middle of the lanes
  // of the living runners, so that the runners left stand in the middle of the clear screen.
  void CentreClearCamera();

  // Bit i set when slot i holds a living runner.
  int GetPositionPattern() const;
  // The slots a swipe asks to swap: the living runner under the touch's screen x (pixels
  // from the left) and its neighbour on the swipe's side (direction > 0: toward slot 0).
  // to may be -1 or 3, off the squad's edge; both are -1 when no runner is left.
  void GetSwapIndex(float x, float direction, int& from, int& to) const;
  // Swaps the runners of two slots: curved when both live, straight into a dead one's slot.
  void SwapUnitPosition(int from, int to);

  // The merge path: the runner in slot from joins the one in slot to, and leaves it again.
  // Nothing in play drives it.
  void CombineUnits(int from, int to);
  void DecombineUnits(int from, int to);

  float CurrentDistance() const { return _distance; }
  float CurrentSpeed() const { return _currentSpeed; }
  const PlayerUnits& GetPlayerUnits() const { return _units; }
  // The runner standing in a slot; none for a slot outside 0 to 2.
  PlayerUnit* UnitInSlot(int slot) const;
  const std::array<int, 3>& UnitLookUpTable() const { return _unitLookUpTable; }
  const std::array<Vec3, 3>& PlayerUnitOffsets() const { return _playerUnitOffsets; }
  bool IsAnyUnitMoving() const;
  bool IsAnyUnitAlive() const;
  bool DidReachGoal() const { return _didReachGoal; }
  bool IsRunning() const { return _isRunning; }
  bool IsPausing() const { return _isPausing; }
  CameraFollower* Follower() const { return _follower.Get(); }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void FixedUpdate() override;

 private:
  static bool IsSlot(int slot) { return slot >= 0 && slot < 3; }

  Engine::Ref<Engine::VirtualCamera> _trackingCamera;
  Engine::Ref<Engine::VirtualCamera> _clearCamera;
  Engine::Ref<CameraFollower> _follower;
  Vec3 _clearFollowOffset{0.0f};  // the clear camera's offsets as the scene sets them
  Vec3 _clearLookAtOffset{0.0f};
  bool _isRunning = false;
  bool _isPausing = false;
  const IRunWay* _runWay = nullptr;
  float _speed = 0.0f;
  float _currentSpeed = 0.0f;
  float _distance = 0.0f;
  std::array<Vec3, 3> _playerUnitOffsets{};
  PlayerUnits _units;
  std::array<int, 3> _unitLookUpTable{0, 1, 2};
  bool _didReachGoal = false;
  PositionInfo _goal;
};

}  // namespace App::GameScene::Entities
