// What play gives back to the player, over the shipped game scene: the pooled "+100" pops
// over smashed blocks, the camera's shake and the vibration when a runner is thrown, and the
// music of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game/flow/camera_shake.h"
#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_scene_testing.h"
#include "app/game/flow/pause_menu.h"
#include "app/game/flow/play_music.h"
#include "app/game/flow/score_pops.h"
#include "app/game/flow/throw_feedback.h"
#include "app/game/squad/player_unit.h"
#include "app/game/stage/obstacle.h"
#include "app/game/values/vibration_preference.h"
#include "base/sounds/sound_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/cameras/virtual_camera.h"
#include "engine/platform/vibration.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"

namespace App::GameScene::Controllers {
namespace {

// Fixture that looks the scene's parts up on demand and dereferences them unchecked, so a test has
// to load the scene before using these helpers. The tests then raise Obstacle::Smashed by hand or
// throw a runner, and step frames to see the answer.
class FeedbackTest : public Testing::GameSceneTest {
 protected:
  ScorePops& Pops() { return *Engine::World::FindFirst<ScorePops>(); }
  Engine::Camera& MainCamera() { return *Engine::World::FindFirst<Engine::Camera>(); }
  // Counts the scene graph's objects, so that a label made outside the pool would show up as
  // growth.
  static std::size_t ObjectCount() { return Engine::Runtime::Current().Graph().Objects().size(); }
  // A world point in front of the camera, where a block could stand, or so many units to its
  // right (off the screen too: a pop is lent all the same).
  Vec3 InView(float right = 0.0f) {
    const Engine::Node& camera = MainCamera().GetNode();
    // The offset is in the camera's own axes: 1 unit below its centre line and 12 ahead, turned
    // into world space by its rotation. It is worked out anew on every call, so the point keeps
    // its place in the view while the camera travels.
    return camera.Position() + camera.Rotation() * Vec3(right, -1.0f, 12.0f);
  }
  static float Alpha(const Engine::Text& label) { return label.GetComponent<Engine::CanvasGroup>()->Alpha(); }
  // The texts of the labels in use, sorted because which label a pop gets says nothing about its
  // lane. Expected lists must be in the same order, such as "+100" before "+300".
  std::vector<std::string> ShownLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < Pops().Capacity(); ++i) {
      if (Pops().Label(i).Owner().ActiveSelf()) lines.push_back(Pops().Label(i).GetText());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

TEST_F(FeedbackTest, ASmashPopsPlusAHundredThatRisesAndFadesInHalfASecond) {
  StartPlay();
  ClearTheRoad();  // only the pop made here shows
  Entities::Obstacle::Smashed().Invoke(InView(), 100);
  ASSERT_EQ(Pops().Showing(), 1);
  Engine::Text* label = nullptr;
  // Any label of the pool may have been lent, so the active one is searched for.
  for (int i = 0; i < Pops().Capacity(); ++i) {
    if (Pops().Label(i).Owner().ActiveSelf()) label = &Pops().Label(i);
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), "+100");
  const float startY = label->GetComponent<Engine::RectNode>()->AnchoredPosition().y;
  env.runtime.RunFrames(12);
  EXPECT_FLOAT_EQ(Alpha(*label), 1.0f) << "whole for its first half";
  env.runtime.RunFrames(8);
  EXPECT_GT(label->GetComponent<Engine::RectNode>()->AnchoredPosition().y, startY + 100.0f) << "it rises";
  // 20 frames are 0.333 s; with the fade filling the second 0.25 s, alpha is 1 - (0.333 - 0.25) /
  // 0.25 = 0.667.
  EXPECT_NEAR(Alpha(*label), 0.667f, 0.01f) << "and fades";
  // 31 frames in all, 0.517 s, just past the pop's end.
  env.runtime.RunFrames(11);
  EXPECT_EQ(Pops().Showing(), 0) << "gone after 0.5 s";
}

TEST_F(FeedbackTest, PopsArePooledAndMakeNoObjectAfterTheWarmUp) {
  StartPlay();
  ClearTheRoad();  // no smash of the run's own adds a pop
  env.runtime.RunFrames(1);
  const int capacity = Pops().Capacity();
  std::set<const Engine::Text*> labels;
  // The addresses are kept to show later that the same labels are still in the pool, which an
  // unchanged capacity alone would not prove.
  for (int i = 0; i < capacity; ++i) labels.insert(&Pops().Label(i));
  const std::size_t objects = ObjectCount();
  // 50 smashes are spread over 17 frames, about 0.28 s, so no pop reaches its 0.5 s end and the
  // pool has to run out. The columns are one unit apart to keep the smashes from joining into
  // sums.
  for (int i = 0; i < 50; ++i) {
    Entities::Obstacle::Smashed().Invoke(InView(static_cast<float>(i - 25)), 100);  // each in a column of its own
    if (i % 3 == 0) env.runtime.RunFrames(1);
  }
  EXPECT_EQ(Pops().Showing(), capacity) << "every label lent, the oldest taken back";
  EXPECT_EQ(Pops().Capacity(), capacity);
  for (int i = 0; i < capacity; ++i) EXPECT_TRUE(labels.count(&Pops().Label(i)));
  env.runtime.RunFrames(40);
  EXPECT_EQ(Pops().Showing(), 0);
  // This round lasts 40 frames, 0.67 s, so early pops end while later ones begin and labels are
  // lent again after a normal return, not just after being taken back.
  for (int i = 0; i < 20; ++i) {
    Entities::Obstacle::Smashed().Invoke(InView(static_cast<float>(i - 10)), 100);
    env.runtime.RunFrames(2);
  }
  // The count may fall as the run goes on; only growth would mean that a pop made an object.
  EXPECT_LE(ObjectCount(), objects) << "no object made for a pop";
}

// Frames counted from the first smash: the lane is hit at 0, 0 and 3, the next lane at 3, the
// first lane again at 20 and at 39. The gaps of 17 and 19 frames, 0.283 s and 0.317 s, lie on
// either side of the longest gap that still joins.
TEST_F(FeedbackTest, ALanesBlocksSmashedInTurnPopOnceWithTheirSumAndTheNextLanePopsApart) {
  StartPlay();
  ClearTheRoad();
  const Engine::Node& camera = MainCamera().GetNode();
  const Vec3 up = camera.Rotation() * Vec3(0.0f, 0.6f, 0.0f);
  Entities::Obstacle::Smashed().Invoke(InView(), 100);
  Entities::Obstacle::Smashed().Invoke(InView() + up, 100);
  env.runtime.RunFrames(3);
  Entities::Obstacle::Smashed().Invoke(InView() + up * 2.0f, 100);
  EXPECT_EQ(ShownLines(), std::vector<std::string>{"+300"}) << "one pop for the lane";
  Entities::Obstacle::Smashed().Invoke(InView(1.5f), 100);
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{"+100", "+300"})) << "the next lane's block pops apart";
  env.runtime.RunFrames(17);
  Entities::Obstacle::Smashed().Invoke(InView(), 100);
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{"+100", "+400"})) << "0.28 s after the last: it joins";
  env.runtime.RunFrames(19);
  // The first smash is now 39 frames old, 0.65 s, so the sum still showing means that joining
  // prolongs a pop. The other lane's pop had no such help and is 36 frames old, past its 0.5 s.
  EXPECT_EQ(ShownLines(), std::vector<std::string>{"+400"}) << "the other lane's pop ended";
  Entities::Obstacle::Smashed().Invoke(InView(), 100);
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{"+100", "+400"})) << "0.32 s after the last: a pop of its own";
}

TEST_F(FeedbackTest, APopHoldsWhilePaused) {
  StartPlay();
  Entities::Obstacle::Smashed().Invoke(InView(), 100);
  env.runtime.RunFrames(5);
  Engine::Time::SetTimeScale(0.0f);
  // A pop timed by real time would end within these 60 frames; in game time it stays at 5 frames,
  // and the 30 frames after the pause take it to 35, past 0.5 s.
  env.runtime.RunFrames(60);
  EXPECT_EQ(Pops().Showing(), 1);
  Engine::Time::SetTimeScale(1.0f);
  env.runtime.RunFrames(30);
  EXPECT_EQ(Pops().Showing(), 0);
}

TEST_F(FeedbackTest, AThrownRunnerShakesTheCameraBrieflyAndVibratesThirtyMilliseconds) {
  std::vector<int> pulses;
  // A recording motor that reports itself present and notes the length of each pulse; it is in
  // place while this object lives.
  Engine::Vibration::ScopedDevice motor({[] { return true; }, [&](int ms) { pulses.push_back(ms); }});
  StartPlay();
  ClearTheRoad();
  env.runtime.RunFrames(10);
  CameraShake& shake = *MainCamera().GetComponent<CameraShake>();
  EXPECT_FALSE(shake.IsShaking());
  Context::Instance()->Units[2]->ThrownAway();
  env.runtime.RunFrames(1);
  EXPECT_TRUE(shake.IsShaking());
  EXPECT_EQ(pulses, std::vector<int>{30});
  // With the frame before, 13 frames or 0.217 s have passed since the throw.
  env.runtime.RunFrames(12);
  EXPECT_FALSE(shake.IsShaking()) << "0.2 s";
  EXPECT_EQ(pulses.size(), 1u) << "one pulse per throw";
}

// The two causes of silence are tested apart: inside the block a motor is present but the
// preference is off, after it the preference is on but the motor is gone.
TEST_F(FeedbackTest, NoPulseWhenThePlayerTurnedVibrationOffOrThereIsNoMotor) {
  std::vector<int> pulses;
  {
    Engine::Vibration::ScopedDevice motor({[] { return true; }, [&](int ms) { pulses.push_back(ms); }});
    VibrationPreference::Set(false);
    StartPlay();
    Context::Instance()->Units[0]->ThrownAway();
    env.runtime.RunFrames(2);
  }
  EXPECT_TRUE(pulses.empty());
  VibrationPreference::Set(true);
  // A different runner, since the first has already been thrown.
  Context::Instance()->Units[1]->ThrownAway();
  env.runtime.RunFrames(2);
  EXPECT_TRUE(pulses.empty()) << "the desktop has no motor";
}

TEST_F(FeedbackTest, TheShakeMovesTheCameraAFewPixelsAwayFromTheBrainsViewAndLeavesNothingBehind) {
  StartPlay();
  ClearTheRoad();
  env.runtime.RunFrames(30);
  // The view the brain gives: the live (highest-priority) virtual camera's.
  const auto brainView = [] {
    const Engine::VirtualCamera* live = nullptr;
    for (const Engine::VirtualCamera* camera : Engine::World::FindAll<Engine::VirtualCamera>()) {
      if (!live || camera->Priority() > live->Priority()) live = camera;
    }
    return live->State().Position;
  };
  const Engine::Node& camera = MainCamera().GetNode();
  // A baseline: without a shake the camera sits exactly on the brain's view, so a later difference
  // is the shake's.
  EXPECT_LT(Math::Length(camera.Position() - brainView()), 1e-4f);
  Context::Instance()->Units[0]->ThrownAway();
  float largest = 0.0f;
  // 11 frames are 0.183 s, inside the 0.2 s shake; the 3 frames after the loop carry it past the
  // end.
  for (int frame = 0; frame < 11; ++frame) {
    env.runtime.RunFrames(1);
    largest = std::max(largest, Math::Length(camera.Position() - brainView()));
  }
  EXPECT_GT(largest, 0.02f) << "the view moved";
  // With the default amplitude of 0.05 on two axes the push cannot exceed 0.05 * sqrt(2), about
  // 0.071.
  EXPECT_LT(largest, 0.08f) << "a few pixels, not a jolt";
  env.runtime.RunFrames(3);
  EXPECT_LT(Math::Length(camera.Position() - brainView()), 1e-4f) << "nothing left over";
}

TEST_F(FeedbackTest, MusicFadesInWhenPlayBeginsPausesWithThePauseAndFadesOutAtTheClear) {
  auto& sounds = Pavobase::Sounds::SoundManager::Instance();
  // Loads without starting play, so that the silence before the tap can be checked.
  Load();
  env.runtime.RunFrames(20);
  EXPECT_FALSE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Bgm, "play_loop")) << "not before the tap";
  TapAt(Middle);
  env.runtime.RunFrames(2);
  ASSERT_TRUE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Bgm, "play_loop"));
  auto& music = *sounds.GetChannels()[0];
  EXPECT_LT(music.Volume(), 0.2f) << "fading in";
  env.runtime.RunFrames(40);
  EXPECT_FLOAT_EQ(music.Volume(), 1.0f);
  auto& source = *sounds.Owner().GetComponents<Engine::AudioSource>().at(0);
  PressKeys(Engine::KeyBit(Engine::Key::Escape));
  ASSERT_TRUE(Engine::World::FindFirst<PauseMenu>()->IsPaused());
  EXPECT_TRUE(source.IsPaused());
  Tap(Engine::World::FindFirst<PauseMenu>()->ResumeButton().Owner());
  env.runtime.RunFrames(60);
  EXPECT_FALSE(source.IsPaused());
  EXPECT_EQ(Engine::World::FindFirst<PlayMusic>()->CurrentPhase(), PlayMusic::Phase::Playing);
  // The clear state is set directly, which spares the test a run to the goal.
  Controller().ChangeState(std::make_unique<States::ClearState>(Controller()));
  env.runtime.RunFrames(40);
  EXPECT_FALSE(sounds.IsPlaying(Pavobase::Sounds::SoundKind::Bgm, "play_loop")) << "faded out at the clear";
}

}  // namespace
}  // namespace App::GameScene::Controllers
