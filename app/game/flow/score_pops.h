// The "+100" that pops above a smashed block: it rises and fades over half a second (game
// time, so it holds while paused). The blocks of a lane, smashed one after another, pop once
// with their running sum ("+300"), so their labels do not pile up on one screen point. The pops are pooled: Capacity
// labels are made at the start and lent in turn; when all are out, the oldest is taken back,
// so a pop never makes an object after the warm-up. The fade is a canvas group's alpha, so
// a fading label keeps its vertices.
//
// Template fields of "ScorePops": "_pop" (required, the label template: a Text and a
// CanvasGroup on a RectNode), "_capacity" [8], "_rise" [140] (interface units), "_lift" [60]
// (above the block's screen point), "_joinSeconds" [0.3] and "_joinDistance" [90]
// (interface units across the screen): a smash that soon after and that close to a showing
// pop joins it. The object's RectNode should cover the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "math/vec.h"

namespace App::GameScene::Controllers {

class ScorePops final : public Engine::Component {
 public:
  static constexpr float Seconds = 0.5f;

  // "+100".
  static std::string Line(int points);

  // Pops the points over a world position.
  void Pop(const Vec3& world, int points);

  int Capacity() const { return static_cast<int>(_pops.size()); }
  int Showing() const { return _showing; }
  // The label of pop i, for tests.
  Engine::Text& Label(int i) const { return *_pops[static_cast<std::size_t>(i)].text; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Item {
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::RectNode> rect;
    Engine::Ref<Engine::CanvasGroup> group;
    Vec2 from{0.0f};
    float age = 0.0f;
    bool showing = false;
    int points = 0;
    std::uint64_t order = 0;
  };
  Item& Take();
  // A showing pop the smash at that local point joins, if any.
  Item* JoinedBy(const Vec2& from);
  void Show(Item& item, int points);
  void Place(Item& item, float t);

  Engine::TemplateRef _pop;
  int _capacity = 8;
  float _rise = 140.0f;
  float _lift = 60.0f;
  float _joinSeconds = 0.3f;
  float _joinDistance = 90.0f;
  std::vector<Item> _pops;
  std::uint64_t _lent = 0;
  int _showing = 0;  // pops out; none, and a frame has nothing to move
  int _listener = 0;
};

}  // namespace App::GameScene::Controllers
