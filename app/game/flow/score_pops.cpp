/*
 * Shows the points of smashed obstacles as labels that rise and fade, drawn from a pool built once
 * in Awake. The obstacle's smash event calls Pop, which turns the world point into a local one and
 * either adds to a recent label nearby or takes one from the pool. Show restarts that label, and
 * Update ages the showing ones, moves them through Place and hides them when their time is up. The
 * fields must be read before Awake, which sizes the pool from them. The count of showing labels
 * has to match the items' flags, since Update does nothing while it is zero.
 */
#include "app/game/flow/score_pops.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/game/stage/obstacle.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_graph.h"
#include "engine/core/service.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_layout.h"

namespace App::GameScene::Controllers {

REGISTER_COMPONENT(ScorePops, "ScorePops");

std::string ScorePops::Line(int points) { return fmt::format("+{}", points); }

void ScorePops::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_pop", _pop);
  reader.Read("_capacity", _capacity);
  // Take needs at least one item: on an empty pool min_element returns end(), which must not be
  // dereferenced.
  if (_capacity < 1) reader.Fail("_capacity", "must be at least 1");
  reader.Read("_rise", _rise);
  reader.Read("_lift", _lift);
  reader.Read("_joinSeconds", _joinSeconds);
  reader.Read("_joinDistance", _joinDistance);
}

void ScorePops::Awake() {
  // The pool does not grow after Awake, so the pointers and references that JoinedBy and Take hand
  // out stay valid.
  _pops.reserve(static_cast<std::size_t>(_capacity));
  for (int i = 0; i < _capacity; ++i) {
    Engine::SceneObject& object = Engine::Templates::Instantiate(_pop, &GetNode());
    Item item;
    item.text = Engine::Ref<Engine::Text>(object.GetComponent<Engine::Text>());
    item.rect = Engine::Ref<Engine::RectNode>(object.GetComponent<Engine::RectNode>());
    item.group = Engine::Ref<Engine::CanvasGroup>(object.GetComponent<Engine::CanvasGroup>());
    if (!item.text || !item.rect || !item.group) {
      throw Engine::AssetError("ScorePops: the pop template \"" + _pop.Path() +
                               "\" needs a Text and a CanvasGroup on a RectNode");
    }
    // Text and points are set together, so a first pop of 100 finds its label already written and
    // Show skips SetText.
    item.text->SetText(Line(100));
    item.points = 100;
    object.SetActive(false);
    _pops.push_back(item);
  }
  // The listener captures this, so OnDestroy has to remove it before the component goes away.
  _listener = Entities::Obstacle::Smashed().AddListener([this](const Vec3& at, int points) { Pop(at, points); });
}

void ScorePops::OnDestroy() { Entities::Obstacle::Smashed().RemoveListener(_listener); }

// Prefers a free item. With all of them out it takes the one with the lowest order, the one lent
// longest ago; that item is still marked as showing, so Show does not count it twice.
ScorePops::Item& ScorePops::Take() {
  for (Item& item : _pops) {
    if (!item.showing) return item;
  }
  return *std::min_element(_pops.begin(), _pops.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
}

void ScorePops::Pop(const Vec3& world, int points) {
  const Engine::Camera* camera = Engine::Service<Engine::SceneGraph>::Get().FirstLive<Engine::Camera>();
  if (camera == nullptr) return;
  const Vec2 screenSize = Engine::Input::ScreenSize();
  const Vec3 screen = camera->WorldToScreenPoint(world, screenSize);
  // A point that is not in front of the camera has no place on the screen, so it gets no pop.
  if (screen.z <= 0.0f) return;
  // The screen point in this object's own space, where the pops' anchors lie.
  const Engine::UiPlacement placement = Engine::CanvasLayout::PlacementOf(Owner());
  const auto toLocal = placement.ToScreen.Inverse();
  // The placement may have no inverse, for example at zero scale, and then there is no local point
  // to use.
  if (!toLocal) return;
  const Vec2 from = toLocal->Apply(Vec2(screen.x, screen.y)) - placement.Rect.Min + Vec2(0.0f, _lift);
  if (Item* joined = JoinedBy(from)) {
    // The lane's pop stands over the highest of its blocks and starts again with the sum.
    joined->from.y = std::max(joined->from.y, from.y);
    // Show sets the age back to zero, so the join window runs from the latest smash. With 0.3
    // seconds, smashes of 100 at 0, 0.2 and 0.4 seconds all join and read "+300". The order is
    // left alone, so a joined pop keeps its turn for being taken back.
    Show(*joined, joined->points + points);
    return;
  }
  Item& item = Take();
  item.from = from;
  item.order = ++_lent;
  Show(item, points);
}

ScorePops::Item* ScorePops::JoinedBy(const Vec2& from) {
  for (Item& item : _pops) {
    // Only the distance across the screen counts; the height may differ, as it does for stacked
    // blocks.
    if (item.showing && item.age < _joinSeconds && std::abs(item.from.x - from.x) < _joinDistance) return &item;
  }
  return nullptr;
}

void ScorePops::Show(Item& item, int points) {
  if (!item.showing) ++_showing;
  item.showing = true;
  item.age = 0.0f;
  if (item.points != points) {
    item.points = points;
    item.text->SetText(Line(points));
  }
  Engine::SceneObject& object = item.text->Owner();
  if (!object.ActiveSelf()) object.SetActive(true);
  // Placed at once, so a reused label does not appear for a frame with its last position and
  // alpha.
  Place(item, 0.0f);
}

// t runs from 0 to 1 over the pop's life. The rise slows towards the end: at t = 0.5 it has
// covered 0.75 of the way, 105 of 140 units. Alpha holds at 1 until then and drops to 0.5 at t =
// 0.75. The scale grows from 0.7 to 1 over the first 0.15.
void ScorePops::Place(Item& item, float t) {
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  item.rect->SetAnchoredPosition(item.from + Vec2(0.0f, _rise * eased));
  const float fade = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) / 0.5f;
  item.group->SetAlpha(fade);
  const float scale = t < 0.15f ? 0.7f + 0.3f * t / 0.15f : 1.0f;
  item.rect->GetNode().SetLocalScale(Vec3(scale, scale, 1.0f));
}

void ScorePops::Update() {
  if (_showing == 0) return;
  const float delta = Engine::Time::DeltaTime();
  for (Item& item : _pops) {
    if (!item.showing) continue;
    item.age += delta;
    // Expired items are hidden before Place is reached, so t stays below 1 there.
    if (item.age >= Seconds) {
      item.showing = false;
      --_showing;
      item.text->Owner().SetActive(false);
      continue;
    }
    Place(item, item.age / Seconds);
  }
}

}  // namespace App::GameScene::Controllers
