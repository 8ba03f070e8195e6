// The "+100" that pops above a smashed block: it rises and fades over half a second (game
// time, so it holds while paused). The pops are pooled: Capacity labels are made at the
// start and lent in turn; when all are out, the oldest is taken back, so a pop never
// allocates after the warm-up.
//
// Template fields of "ScorePops": "_pop" (required, the label template: a Text on a RectNode;
// its colour is the pop's at full strength), "_capacity" [8], "_rise" [140] (interface
// units), "_lift" [60] (above the block's screen point). The object's RectNode should cover
// the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "math/rgba.h"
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
  int Showing() const;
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
    Vec2 from{0.0f};
    float age = 0.0f;
    bool showing = false;
    int points = 0;
    std::uint64_t order = 0;
  };
  Item& Take();
  void Place(Item& item, float t);

  Engine::TemplateRef _pop;
  int _capacity = 8;
  float _rise = 140.0f;
  float _lift = 60.0f;
  Rgba _color{1.0f};
  std::vector<Item> _pops;
  std::uint64_t _lent = 0;
  int _listener = 0;
};

}  // namespace App::GameScene::Controllers
