// The pointing hand of the HUD: shown over a lane with a gesture ("Touch", "SwipeLeft",
// "SwipeRight") played by its animator and a word that says it ("TAP", "SWIPE"), or hidden.
// It hides itself when created. Its body (the finger and the word) stays inside the screen:
// over a lane by the edge it is moved in just as far as the gesture would carry it out. A
// pulse (a short swell of the body) tells the player that a swipe was not the one asked for.
//
// Template fields of "TutorialHandIcon": "_animator" (required, {"ref": ...}) with the
// triggers "Idle", "Touch", "SwipeLeft" and "SwipeRight"; "_body" (a RectNode under the
// hand, {"ref": ...}) that is moved and pulsed; "_word" (a Text, {"ref": ...}); "_reach"
// [0] how far the drawn hand reaches either side of its centre over its gestures, in the
// hand's units. The object needs a RectNode.
#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"

namespace App::GameScene::Controllers {

class TutorialHandIcon final : public Engine::Component {
 public:
  enum class Anim { Touch = 0, SwipeLeft = 1, SwipeRight = 2 };

  // The animator's hashes of the four triggers.
  struct AnimIndex {
    static constexpr std::int32_t Idle = Engine::Animator::StringToHash("Idle");
    static constexpr std::int32_t Touch = Engine::Animator::StringToHash("Touch");
    static constexpr std::int32_t SwipeLeft = Engine::Animator::StringToHash("SwipeLeft");
    static constexpr std::int32_t SwipeRight = Engine::Animator::StringToHash("SwipeRight");
  };

  // Space kept between the body and the screen's edge, in the hand's units.
  static constexpr float EdgeMargin = 24.0f;
  static constexpr float PulseSeconds = 0.4f;
  static constexpr float PulseSwell = 0.3f;  // the body's extra scale at the pulse's height

  // The trigger of a gesture; Idle for a value outside the three.
  static std::int32_t AnimationIndexFromAnim(Anim anim);
  static const char* NameOf(Anim anim);
  // The word shown with a gesture.
  static const char* WordOf(Anim anim);

  // Shows the hand and plays the gesture (the debug log names it when it first shows).
  void Show(Anim anim);
  void Hide();
  // The anchored x, keeping the anchored y.
  void SetPosition(float x);
  float Position() const { return _rt->AnchoredPosition().x; }
  bool IsShowing() const { return Owner().ActiveInHierarchy() && Enabled(); }
  // Swells the body once (again from the start when it already does).
  void Pulse();
  bool IsPulsing() const { return _pulse > 0.0f; }
  // How far the body is moved in from the hand's place, in the hand's units.
  float BodyShift() const;

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Moves the body in so that its reach lies inside the screen.
  void KeepInside();

  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::RectNode> _rt;
  Engine::Ref<Engine::RectNode> _body;
  Engine::Ref<Engine::Text> _word;
  float _reach = 0.0f;
  float _pulse = 0.0f;  // seconds of the pulse left
  int _shown = -1;      // the gesture showing, -1 while hidden
};

}  // namespace App::GameScene::Controllers
