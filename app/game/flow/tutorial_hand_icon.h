// The pointing hand of the HUD: shown over a lane with a gesture ("Touch", "SwipeLeft",
// "SwipeRight") played by its animator, or hidden. It hides itself when created.
//
// Template fields of "TutorialHandIcon": "_animator" (required, {"ref": ...}) with the
// triggers "Idle", "Touch", "SwipeLeft" and "SwipeRight"; the object needs a RectNode.
#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_node.h"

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

  // The trigger of a gesture; Idle for a value outside the three.
  static std::int32_t AnimationIndexFromAnim(Anim anim);
  static const char* NameOf(Anim anim);

  // Shows the hand and plays the gesture (the debug log names it when it first shows).
  void Show(Anim anim);
  void Hide();
  // The anchored x, keeping the anchored y.
  void SetPosition(float x);
  float Position() const { return _rt->AnchoredPosition().x; }
  bool IsShowing() const { return Owner().ActiveInHierarchy() && Enabled(); }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::RectNode> _rt;
  int _shown = -1;  // the gesture showing, -1 while hidden
};

}  // namespace App::GameScene::Controllers
