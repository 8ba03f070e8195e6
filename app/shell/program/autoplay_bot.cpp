/*
 * Plays the game scene by reading its current state each frame and queueing pointer gestures in
 * answer. Update binds to the scene's controller, resets the per-attempt fields, and then acts by
 * state: a tap to start, PlaySwaps during play, and a report with a button press at the end.
 * Clears, attempts and the swap count carry on across scene loads, whereas the position in the
 * stage's answer starts afresh with each controller.
 */
#include "app/shell/program/autoplay_bot.h"

#include <algorithm>
#include <utility>

#include "app/game/flow/clear_state.h"
#include "app/game/flow/game_over_state.h"
#include "app/game/flow/game_scene_controller.h"
#include "app/game/flow/game_state.h"
#include "app/game/flow/key_gestures.h"
#include "app/game/flow/prepare_state.h"
#include "app/game/squad/lane_layout.h"
#include "app/game/squad/player_unit.h"
#include "app/game/squad/player_unit_dolly.h"
#include "app/game/values/context.h"
#include "app/game/values/global_var.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/rect_node.h"

namespace App::Shell {

using namespace App::GameScene;
using namespace App::GameScene::Controllers;
using namespace App::GameScene::Controllers::States;

namespace {

bool Alive(const Entities::PlayerUnitDolly& dolly, int slot) {
  const Entities::PlayerUnit* unit = dolly.UnitInSlot(slot);
  return unit != nullptr && unit->IsAlive;
}

// A tap on a button that takes it: down for two frames and up at its centre.
bool PressButton(const Pavobox::UserInterfaces::PavoButton& button) {
  // A hidden or disabled button gets no gesture, and the caller learns that from the false result.
  if (!button.Owner().ActiveInHierarchy() || !button.IsInteractable()) return false;
  const Engine::UiRect rect = button.GetComponent<Engine::RectNode>()->ScreenRect();
  const Vec2 centre = (rect.Min + rect.Max) * 0.5f;
  Engine::Input::Gestures().Press(centre, 2);
  Engine::Input::Gestures().Release(centre);
  return true;
}

}  // namespace

AutoplayBot& AutoplayBot::Create(const Settings& settings) {
  Engine::SceneObject& object = Engine::World::Create("AutoplayBot");
  Engine::World::DontDestroyOnLoad(object);
  AutoplayBot& bot = object.AddComponent<AutoplayBot>();
  bot._settings = settings;
  return bot;
}

void AutoplayBot::Tap(float xFraction, float yFraction) {
  const Vec2 screen = Engine::Input::Gestures().ScreenSize();
  const Vec2 at{xFraction * screen.x, yFraction * screen.y};
  Engine::Input::Gestures().Press(at, 2);
  Engine::Input::Gestures().Release(at);
}

void AutoplayBot::Report(const char* outcome) {
  std::fprintf(_settings.Out, "stage %d: %s, score %d, %d frames\n", _stageNo, outcome, GlobalVar::Score, _frames);
  std::fflush(_settings.Out);
  _reported = true;
}

void AutoplayBot::Update() {
  // Searched for only when a scene load took the last one away.
  GameSceneController* controller = _controller.Get();
  // Each newly found controller counts as an attempt, so a retry raises _attempts just as the next
  // stage does. Clearing _points and _next makes PlaySwaps convert the new stage's answer.
  if (controller == nullptr && (controller = Engine::World::FindFirst<GameSceneController>()) != nullptr) {
    _controller = controller;
    _points.clear();
    _next = 0;
    _reported = false;
    _tapped = false;
    _frames = 0;
    _stageNo = GlobalVar::StageNo;
    ++_attempts;
  }
  if (controller == nullptr || Done()) return;
  ++_frames;
  // A queued gesture plays out over several frames, and nothing new is decided until it has ended.
  // The frame is counted before this check, so the reported total includes the gesture frames.
  if (!Engine::Input::Gestures().Idle()) return;
  AbstractState* state = controller->CurrentState();
  if (const auto* prepare = dynamic_cast<PrepareState*>(state)) {
    // One tap: its release starts play, after which this state still shows for a frame.
    if (prepare->CurrentState() == PrepareState::State::WaitFirstTouch && !std::exchange(_tapped, true)) {
      Tap(Entities::LaneLayout::LaneX(1), KeyGestures::SwipeY);
    }
  } else if (const auto* play = dynamic_cast<GameState*>(state)) {
    PlaySwaps(*play);
  } else if (const auto* clear = dynamic_cast<ClearState*>(state)) {
    // _reported stays set until another controller is found, which keeps an attempt to one line
    // and one button press while the scene is on its way out.
    if (_reported || clear->CurrentState() != ClearState::State::WaitTouch) return;
    if (!controller->Ui().NextButton().IsInteractable()) return;
    const auto& units = Context::Instance()->Dolly->GetPlayerUnits();
    // One runner dead or gone is enough to turn "perfect" into "great".
    const bool perfect = std::all_of(units.begin(), units.end(), [](const auto& u) { return u && u->IsAlive; });
    Report(perfect ? "perfect" : "great");
    ++_cleared;
    // After the last wanted clear Next is left alone, and from the following frame Done stops
    // Update early.
    if (!Done()) PressButton(controller->Ui().NextButton());
  } else if (const auto* over = dynamic_cast<GameOverState*>(state)) {
    if (_reported || over->CurrentState() != GameOverState::State::WaitInput) return;
    if (!controller->Ui().RetryButton().IsInteractable()) return;
    Report("game over, retry");
    PressButton(controller->Ui().RetryButton());
  }
}

void AutoplayBot::PlaySwaps(const GameState& state) {
  Context& context = *Context::Instance();
  // Converted on the first call of an attempt; _next then walks the points in order.
  if (_points.empty() && _next == 0) _points = InGameTutorial::Convert(context.Stage->Answer());
  if (_next >= _points.size()) return;
  const InGameTutorial::Info& point = _points[_next];
  const Entities::PlayerUnitDolly& dolly = *context.Dolly;
  // A due swap waits while any unit is still moving. _next has not advanced yet, so the same point
  // is tried again next frame.
  if (dolly.CurrentDistance() < point.Distance || dolly.IsAnyUnitMoving()) return;
  if (state.TutorialEnabled() && !state.Tutorial()->CanAcceptInput()) return;
  ++_next;
  // The count rises only outside the tutorial and is never reset, so it runs on through later
  // attempts. With SkipSwap 1 the first such swap brings it to 1 and is dropped, _next having
  // already moved past it. With SkipSwap 0 nothing matches, because the count is at least 1 when
  // compared.
  if (!state.TutorialEnabled() && ++_swapsOutsideTutorial == _settings.SkipSwap && !_skipUsed) {
    _skipUsed = true;
    return;
  }
  // Touch a living runner of the pair and swipe toward the other slot.
  const int touch = Alive(dolly, point.From) ? point.From : point.To;
  const int other = touch == point.From ? point.To : point.From;
  // With both runners of the pair dead there is nothing to touch, and the point is passed over.
  if (!Alive(dolly, touch)) return;
  // The sign gives the direction: from slot 2 to slot 1 the swipe is +SwipeLength, from slot 1 to
  // slot 2 it is -SwipeLength.
  KeyGestures::QueueSwipe(Engine::Input::Gestures(), Entities::LaneLayout::LaneX(touch),
                          other < touch ? KeyGestures::SwipeLength : -KeyGestures::SwipeLength,
                          KeyGestures::FingerSwipeFrames);
}

}  // namespace App::Shell
