/*
 * Checks how the dolly drives the squad: the dolly moves along the track in physics steps, while
 * the runners, children of its node, change lanes in rendered frames. The fixture therefore has
 * two ways to pass time, the physics clock for distance and speed and the runtime's frames for
 * lane changes. A test first builds a track with a squad on it, then acts on the dolly and reads
 * back its state, its slot table or the runners. Slots count from the right, so slot 0 is at +x
 * and slot 2 at -x.
 */
#include "app/game/squad/player_unit_dolly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/squad/squad_testing.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/physics_testing.h"

namespace App::GameScene::Entities {
namespace {

constexpr float Pitch = 1.75f;

class DollyTest : public testing::Test {
 protected:
  // The templates have to be in the test's assets before a squad is emplaced, which
  // OnStraightTrack and the banking test do later.
  DollyTest() { Testing::CopySquadTemplates(env.assets); }
  // A squad on a straight track of the given length along +z.
  Testing::Squad& OnStraightTrack(float length, float speed = 20.0f) {
    runWay = &Testing::BuildTrack(env.assets, Testing::Straight(length));
    squad.emplace(*runWay, speed);
    return *squad;
  }

  // Declared first because the clock is built on env.runtime, and so destroyed last, after the
  // squad that lives in it.
  Engine::Testing::TestRuntime env;
  Engine::Testing::PhysicsClock clock{env.runtime};
  RunWay* runWay = nullptr;
  std::optional<Testing::Squad> squad;
};

TEST_F(DollyTest, InitializePlacesTheSquadAtTheStartWithTheSlotsInOrder) {
  Testing::Squad& s = OnStraightTrack(100.0f);
  PlayerUnitDolly& dolly = *s.dolly;
  EXPECT_EQ(dolly.CurrentDistance(), runWay->StartDistance());
  EXPECT_EQ(dolly.CurrentSpeed(), 0.0f);
  EXPECT_FALSE(dolly.IsRunning());
  EXPECT_FALSE(dolly.DidReachGoal());
  EXPECT_EQ(dolly.UnitLookUpTable(), (std::array<int, 3>{0, 1, 2}));
  EXPECT_EQ(dolly.PlayerUnitOffsets(), (std::array<Vec3, 3>{Vec3(Pitch, 0, 0), Vec3(0.0f), Vec3(-Pitch, 0, 0)}));
  EXPECT_EQ(s.tracking->Priority(), 10);
  EXPECT_EQ(s.clear->Priority(), 1);
  EXPECT_NEAR(Math::Distance(dolly.GetNode().Position(), runWay->GetPointAt(runWay->StartDistance()).Position), 0.0f,
              1e-5f);
  // Green on the right, yellow in the middle, red on the left, upright in the dolly's frame.
  for (int i = 0; i < 3; ++i) {
    PlayerUnit& unit = s.Unit(i);
    EXPECT_EQ(unit.GetNode().Parent(), &dolly.GetNode());
    EXPECT_EQ(unit.GetNode().LocalPosition(), dolly.PlayerUnitOffsets()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(unit.GetNode().LocalRotation(), Math::Identity());
    EXPECT_EQ(dolly.UnitInSlot(i), &unit);
  }
  // Bit i is set while the runner in slot i is alive, so a full squad gives 1 + 2 + 4 = 7.
  EXPECT_EQ(dolly.GetPositionPattern(), 7);
}

TEST_F(DollyTest, SpeedsUpByOnePerStepToItsTopSpeedAndRunsAtIt) {
  PlayerUnitDolly& dolly = *OnStraightTrack(400.0f).dolly;
  dolly.Run();
  float distance = dolly.CurrentDistance();
  for (int step = 1; step <= 30; ++step) {
    clock.RunSteps(1);
    // The speed rises before the distance is advanced with it: step 5 already moves 5 * 0.02 =
    // 0.1, and from step 20 on each step moves 0.4.
    const float expected = std::min(20.0f, static_cast<float>(step));
    EXPECT_EQ(dolly.CurrentSpeed(), expected) << "step " << step;
    EXPECT_NEAR(dolly.CurrentDistance() - distance, expected * 0.02f, 1e-4f) << "step " << step;
    distance = dolly.CurrentDistance();
  }
  const PositionInfo p = runWay->GetPointAt(distance);
  EXPECT_NEAR(Math::Distance(dolly.GetNode().Position(), p.Position), 0.0f, 1e-4f);
}

TEST_F(DollyTest, RunsStraightOnPastTheEndAndParksAtTheGoal) {
  PlayerUnitDolly& dolly = *OnStraightTrack(30.0f).dolly;
  dolly.Run();
  const float goal = runWay->Length() + PlayerUnitDolly::GoalRunOn;
  int steps = 0;
  float before = dolly.CurrentDistance();
  while (!dolly.DidReachGoal() && steps < 500) {
    before = dolly.CurrentDistance();
    clock.RunSteps(1);
    ++steps;
    if (!dolly.DidReachGoal()) {
      EXPECT_LT(dolly.CurrentDistance(), goal);
    }
  }
  ASSERT_TRUE(dolly.DidReachGoal());
  // Reported in the step that first reaches the goal; the pose is that step's, unclamped.
  const float unclamped = before + dolly.CurrentSpeed() * 0.02f;
  EXPECT_GE(unclamped, goal);
  EXPECT_EQ(dolly.CurrentDistance(), goal);
  EXPECT_FALSE(dolly.IsRunning());
  const Vec3 end = runWay->GetPointAt(runWay->Length()).Position;
  // The reported distance is clamped to the goal but the node is not: past the end it runs
  // straight on along +z by the whole unclamped rest.
  EXPECT_NEAR(dolly.GetNode().Position().z, end.z + (unclamped - runWay->Length()), 1e-3f);
  EXPECT_NEAR(Math::Distance(dolly.GetNode().Up(), Vec3(0, 1, 0)), 0.0f, 1e-5f);
  const Vec3 parked = dolly.GetNode().Position();
  clock.RunSteps(10);
  EXPECT_EQ(dolly.CurrentDistance(), goal);
  EXPECT_EQ(dolly.GetNode().Position(), parked);
}

TEST_F(DollyTest, PauseHoldsTheDistanceTheSpeedAndTheAnimation) {
  Testing::Squad& s = OnStraightTrack(200.0f);
  PlayerUnitDolly& dolly = *s.dolly;
  dolly.Run();
  for (int i = 0; i < 3; ++i) s.Unit(i).Run();
  clock.RunSteps(8);
  dolly.Pause(true);
  const float distance = dolly.CurrentDistance();
  const float clipTime = s.Unit(0).Animator().StateTime();
  clock.RunSteps(25);
  EXPECT_EQ(dolly.CurrentDistance(), distance);
  // Eight steps gave speed 8, and the pause keeps it rather than resetting it, so the first step
  // after resuming gives 9.
  EXPECT_EQ(dolly.CurrentSpeed(), 8.0f);
  EXPECT_EQ(s.Unit(0).Animator().StateTime(), clipTime);
  EXPECT_TRUE(dolly.IsPausing());
  dolly.Pause(false);
  clock.RunSteps(1);
  EXPECT_EQ(dolly.CurrentSpeed(), 9.0f);
  EXPECT_GT(s.Unit(0).Animator().StateTime(), clipTime);
}

TEST_F(DollyTest, BanksWithTheTrackAndKeepsTheLanesAcrossIt) {
  std::vector<Testing::ControlPoint> points = {
      {Vec3(0, 0, 0)}, {Vec3(0, 0, 20), Vec3(0, 0, 0)}, {Vec3(20, 0, 40), Vec3(0, 45, 25)}};
  runWay = &Testing::BuildTrack(env.assets, points);
  squad.emplace(*runWay, 20.0f);
  PlayerUnitDolly& dolly = *squad->dolly;
  dolly.Run();
  // 95 steps cover (210 + 75 * 20) * 0.02 = 34.2 units, 210 being the sum of the speeds 1 to 20;
  // that lies beyond the straight first 20 units, in the part that turns and banks.
  clock.RunSteps(95);
  ASSERT_LT(dolly.CurrentDistance(), runWay->Length());
  const PositionInfo p = runWay->GetPointAt(dolly.CurrentDistance());
  const Engine::Node& node = dolly.GetNode();
  EXPECT_NEAR(Math::Distance(node.Forward(), Math::Normalize(p.Forward)), 0.0f, 1e-4f);
  // The track's normal need not be square to its forward direction, so its share along forward is
  // taken out before it is compared with the node's up.
  const Vec3 up =
      Math::Normalize(p.Normal - Math::Normalize(p.Forward) * Math::Dot(p.Normal, Math::Normalize(p.Forward)));
  EXPECT_NEAR(Math::Distance(node.Up(), up), 0.0f, 1e-4f);
  EXPECT_GT(Math::Distance(node.Up(), Vec3(0, 1, 0)), 0.1f) << "the track is banked here";
  // The right-hand runner stands one pitch to the right, across the banked surface.
  const Vec3 right = squad->Unit(0).GetNode().Position() - node.Position();
  EXPECT_NEAR(Math::Length(right), Pitch, 1e-4f);
  // Length and projection are both one pitch, which leaves no offset along the node's up or
  // forward.
  EXPECT_NEAR(Math::Dot(right, node.Right()), Pitch, 1e-4f);
}

// Which slots are alive, where the touch is (share of the screen width from the left) and
// which way it went; the slots to swap.
struct SwapIndexCase {
  const char* name;
  int pattern;
  float r;
  float direction;
  int from;
  int to;
};
void PrintTo(const SwapIndexCase& c, std::ostream* os) { *os << c.name; }

class SwapIndex : public DollyTest, public testing::WithParamInterface<SwapIndexCase> {};

TEST_P(SwapIndex, PicksTheLivingRunnerUnderTheTouchAndItsNeighbourOnTheSwipesSide) {
  const SwapIndexCase& c = GetParam();
  Testing::Squad& s = OnStraightTrack(50.0f);
  // Spreads the pattern's bits over the slots: 5 is binary 101, so slots 0 and 2 live and slot 1
  // is dead.
  for (int slot = 0; slot < 3; ++slot) s.dolly->UnitInSlot(slot)->IsAlive = (c.pattern >> slot) & 1;
  ASSERT_EQ(s.dolly->GetPositionPattern(), c.pattern);
  // Start values no case expects, so a result that was never written shows up.
  int from = 99, to = 99;
  // The touch goes in as a position on a 1080 wide screen: 0.2 becomes 216, in the left third,
  // which picks slot 2, and a swipe of +150 to the right leads to slot 1.
  s.dolly->GetSwapIndex(c.r * 1080.0f, c.direction, from, to);
  EXPECT_EQ(from, c.from);
  EXPECT_EQ(to, c.to);
}

// Three living runners share the width in thirds, and a lone one is picked wherever the touch is.
// With two, the border depends on which are left: right and middle divide between 0.6 and 0.7,
// right and left between 0.4 and 0.6, middle and left between 0.3 and 0.5. A rightward swipe leads
// to the slot one lower, a leftward one or a tap to the slot one higher, even when that is -1 or
// 3, outside the squad. With none alive both results are -1.
INSTANTIATE_TEST_SUITE_P(Dolly, SwapIndex,
                         testing::Values(SwapIndexCase{"AllLeftThirdSwipeRight", 7, 0.2f, 150, 2, 1},
                                         SwapIndexCase{"AllRightThirdSwipeRightIsOffTheEdge", 7, 0.8f, 150, 0, -1},
                                         SwapIndexCase{"AllMiddleTap", 7, 0.5f, 0, 1, 2},
                                         SwapIndexCase{"AllMiddleSwipeLeft", 7, 0.5f, -90, 1, 2},
                                         SwapIndexCase{"AllMiddleSwipeRight", 7, 0.5f, 90, 1, 0},
                                         SwapIndexCase{"AllLeftThirdSwipeLeftIsOffTheEdge", 7, 0.1f, -90, 2, 3},
                                         SwapIndexCase{"AllRightThirdSwipeLeft", 7, 0.9f, -90, 0, 1},
                                         SwapIndexCase{"RightOnlyAnywhere", 1, 0.1f, -90, 0, 1},
                                         SwapIndexCase{"MiddleOnlyAnywhere", 2, 0.9f, 90, 1, 0},
                                         SwapIndexCase{"LeftOnlyAnywhere", 4, 0.9f, 90, 2, 1},
                                         SwapIndexCase{"RightAndMiddleTouchLeft", 3, 0.6f, 90, 1, 0},
                                         SwapIndexCase{"RightAndMiddleTouchRight", 3, 0.7f, -90, 0, 1},
                                         SwapIndexCase{"RightAndLeftTouchLeftSwipeRight", 5, 0.4f, 150, 2, 1},
                                         SwapIndexCase{"RightAndLeftTouchRight", 5, 0.6f, -90, 0, 1},
                                         SwapIndexCase{"MiddleAndLeftTouchLeft", 6, 0.3f, 90, 2, 1},
                                         SwapIndexCase{"MiddleAndLeftTouchRight", 6, 0.5f, -90, 1, 2},
                                         SwapIndexCase{"NoneLeft", 0, 0.5f, 90, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DollyTest, SwappingTwoLivingRunnersCrossesThemOnMirroredCurves) {
  Testing::Squad& s = OnStraightTrack(50.0f);
  PlayerUnitDolly& dolly = *s.dolly;
  dolly.SwapUnitPosition(2, 1);
  EXPECT_TRUE(dolly.IsAnyUnitMoving());
  // The table maps slot to runner and changes at once, before either runner has moved: slot 1 now
  // holds runner 2.
  EXPECT_EQ(dolly.UnitLookUpTable(), (std::array<int, 3>{0, 2, 1}));
  float redBow = 0.0f, yellowBow = 0.0f;
  // Nine of the curve's 18 frames, the midpoint, where both bows are widest.
  for (int frame = 0; frame < 9; ++frame) env.runtime.RunFrames(1);
  redBow = s.Unit(2).GetNode().LocalPosition().z;
  yellowBow = s.Unit(1).GetNode().LocalPosition().z;
  EXPECT_GT(redBow, 0.1f) << "moving right it bows forward";
  EXPECT_LT(yellowBow, -0.1f) << "moving left it bows backward";
  EXPECT_NEAR(redBow, -yellowBow, 1e-5f);
  env.runtime.RunFrames(9);
  EXPECT_FALSE(dolly.IsAnyUnitMoving());
  EXPECT_EQ(s.Unit(2).GetNode().LocalPosition(), Vec3(0.0f));
  EXPECT_EQ(s.Unit(1).GetNode().LocalPosition(), Vec3(-Pitch, 0, 0));
  EXPECT_EQ(dolly.UnitInSlot(1), &s.Unit(2));
}

TEST_F(DollyTest, ALivingRunnerMovesStraightIntoAThrownAwayRunnersSlot) {
  Testing::Squad& s = OnStraightTrack(50.0f);
  PlayerUnitDolly& dolly = *s.dolly;
  s.Unit(1).ThrownAway();
  ASSERT_EQ(dolly.GetPositionPattern(), 5);
  int from = 0, to = 0;
  // 0.4 * 1080 = 432 is in the left half, which belongs to slot 2 while only the outer runners
  // live; the swipe right aims at the empty slot 1.
  dolly.GetSwapIndex(0.4f * 1080.0f, 150.0f, from, to);
  ASSERT_EQ(from, 2);
  ASSERT_EQ(to, 1);
  const Vec3 deadAt = s.Unit(1).GetNode().LocalPosition();
  dolly.SwapUnitPosition(from, to);
  EXPECT_EQ(dolly.UnitLookUpTable(), (std::array<int, 3>{0, 2, 1})) << "the dead runner now counts in slot 2";
  EXPECT_EQ(dolly.GetPositionPattern(), 3);
  for (int frame = 0; frame < 15; ++frame) {
    env.runtime.RunFrames(1);
    EXPECT_EQ(s.Unit(2).GetNode().LocalPosition().z, 0.0f) << "straight, frame " << frame;
  }
  EXPECT_FALSE(s.Unit(2).IsMoving) << "a straight move takes 0.25 s";
  EXPECT_EQ(s.Unit(2).GetNode().LocalPosition(), Vec3(0.0f));
  EXPECT_EQ(s.Unit(1).GetNode().LocalPosition(), deadAt) << "the thrown-away runner is not moved";
}

TEST_F(DollyTest, ASwipeOffTheSquadsEdgeIsLoggedAndChangesNothing) {
  Testing::Squad& s = OnStraightTrack(50.0f);
  // Opened after the squad is built, so only lines written by the swaps are counted.
  Engine::LogCapture log;
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, -1}, {2, 3}, {-1, 0}, {3, 2}}) {
    s.dolly->SwapUnitPosition(from, to);
  }
  EXPECT_EQ(log.Count(Engine::LogLevel::Debug, "TO = -1"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Debug, "TO = 3"), 1);
  EXPECT_EQ(log.Lines().size(), 2u) << "a bad from is dropped silently";
  EXPECT_EQ(s.dolly->UnitLookUpTable(), (std::array<int, 3>{0, 1, 2}));
  EXPECT_FALSE(s.dolly->IsAnyUnitMoving());
}

TEST_F(DollyTest, StopIdlesTheRunnersAndTheClearCameraComesToTheFront) {
  Testing::Squad& s = OnStraightTrack(50.0f);
  s.dolly->Run();
  for (int i = 0; i < 3; ++i) s.Unit(i).Run();
  clock.RunSteps(5);
  s.dolly->Stop();
  env.runtime.RunFrames(2);
  EXPECT_FALSE(s.dolly->IsRunning());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.Unit(i).Animator().IsInState("Idle"));
  s.dolly->EnableClearCamera(true);
  // Above the tracking camera's 10, where its resting priority of 1 is below it.
  EXPECT_EQ(s.clear->Priority(), 50);
  s.dolly->EnableClearCamera(false);
  EXPECT_EQ(s.clear->Priority(), 1);
}

TEST_F(DollyTest, CombiningHidesTheFirstAndTheSecondShowsTheMix) {
  Testing::Squad& s = OnStraightTrack(50.0f);
  s.dolly->CombineUnits(0, 1);
  EXPECT_FALSE(s.Unit(0).IsValid);
  EXPECT_FALSE(s.Unit(0).Owner().ActiveSelf());
  EXPECT_EQ(s.Unit(1).GetMaterial()->Color(), Rgba(0, 0, 0, 1));
  s.dolly->CombineUnits(0, 1);  // already merged: nothing more happens
  // One call undoes the merge although it was asked for twice: merges do not stack.
  s.dolly->DecombineUnits(0, 1);
  EXPECT_TRUE(s.Unit(0).IsValid);
  EXPECT_TRUE(s.Unit(0).Owner().ActiveSelf());
  EXPECT_EQ(s.Unit(1).GetMaterial()->Color(), ToColor(UnitColor::Yellow));
  s.dolly->CombineUnits(0, 5);
  EXPECT_TRUE(s.Unit(0).IsValid) << "a slot outside the squad merges nothing";
}

}  // namespace
}  // namespace App::GameScene::Entities
