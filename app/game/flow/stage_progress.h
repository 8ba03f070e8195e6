// The thin bar under the score: how far the squad has come, the dolly's distance over the
// goal's (the track's length and the run-on past it), full at the goal. With the fill's front
// ride three dots in the runners' colours, never past either end of the bar (at the goal they
// end where the bar ends); a thrown runner's dot turns grey.
//
// Template fields of "StageProgress": "_fill" (required, {"ref": ...} to the fill's
// RectNode, anchored at the bar's left), "_head" (required, the RectNode that carries the
// dots), "_dots" (required, three Graphics in the runners' creation order: green, yellow,
// red), "_thrownColor" [0.55, 0.57, 0.6, 1].
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_node.h"
#include "math/rgba.h"

namespace App::GameScene::Controllers {

class StageProgress final : public Engine::Component {
 public:
  // The share of the way to the goal, 0 to 1.
  static float Fraction(float distance, float goalDistance);

  // The share the bar shows now.
  float Fill() const { return _shown; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Update() override;

 private:
  void Show(float fraction);

  Engine::Ref<Engine::RectNode> _fill;
  Engine::Ref<Engine::RectNode> _head;
  std::vector<Engine::Ref<Engine::Graphic>> _dots;
  Rgba _thrownColor{0.55f, 0.57f, 0.6f, 1.0f};
  float _goalDistance = 0.0f;
  float _shown = -1.0f;
  std::array<bool, 3> _alive{true, true, true};
};

}  // namespace App::GameScene::Controllers
