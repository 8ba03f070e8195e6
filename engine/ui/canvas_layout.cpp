/*
 * Flattens a canvas's object tree into a list of graphics, each with its placement, alpha, clip
 * rectangle and scale factor. Both collecting methods append to the caller's list through Visit,
 * which settles an object's components, appends its graphic, then descends into active children.
 * PlacementOf serves a single object: it climbs to the root canvas and comes back down through
 * PlaceChild, the same step Visit uses.
 */
#include "engine/ui/canvas_layout.h"

#include <cstdint>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_node.h"

namespace Engine {
namespace {

// Passed by value down the walk, so what a group or mask changes reaches its descendants but not
// its siblings.
struct Inherited {
  float ScaleFactor = 1.0f;
  float Alpha = 1.0f;
  bool BlocksRaycasts = true;
  std::optional<UiRect> Clip;
};

// What a component is to the layout. The event system's hit test lays out every canvas every
// frame, and three dynamic_casts per component (each comparing type names up the hierarchy)
// were most of it: the answer is found once per concrete type and kept.
enum class Role : std::uint8_t { Other, Group, Mask, Graphic };

Role RoleOf(const Component& c) {
  struct Known {
    const std::type_info* type;
    Role role;
  };
  // One list per thread needs no lock. Comparing addresses is enough: a type with two type_info
  // objects merely gets two entries holding the same role.
  thread_local std::vector<Known> known;
  const std::type_info& type = typeid(c);
  for (const Known& k : known) {
    if (k.type == &type) return k.role;
  }
  const Role role = dynamic_cast<const CanvasGroup*>(&c) ? Role::Group
                    : dynamic_cast<const RectMask*>(&c)  ? Role::Mask
                    : dynamic_cast<const Graphic*>(&c)   ? Role::Graphic
                                                         : Role::Other;
  known.push_back({&type, role});
  return role;
}

void Visit(const SceneObject& object, const UiPlacement& placement, Inherited inherited, bool hitsOnly,
           std::vector<UiElement>& out) {
  // The graphic is held back until every component has been seen, so a group or mask listed after
  // it still applies to it. Nested alphas of 0.5 and 0.5 give 0.25.
  Graphic* graphic = nullptr;
  for (const auto& c : object.Components()) {
    if (!c->Enabled() || c->IsDestroying()) continue;
    switch (RoleOf(*c)) {
      case Role::Group: {
        const auto* group = static_cast<const CanvasGroup*>(c.get());
        inherited.Alpha *= group->Alpha();
        inherited.BlocksRaycasts = inherited.BlocksRaycasts && group->BlocksRaycasts();
        break;
      }
      case Role::Mask: {
        const UiRect bounds = placement.ToScreen.Bounds(placement.Rect);
        inherited.Clip = inherited.Clip ? inherited.Clip->Intersect(bounds) : bounds;
        break;
      }
      case Role::Graphic:
        // Only the first enabled graphic of an object is collected.
        if (!graphic) graphic = static_cast<Graphic*>(c.get());
        break;
      case Role::Other:
        break;
    }
  }
  // BlocksRaycasts never turns true again further down, so the whole subtree can be skipped.
  if (hitsOnly && !inherited.BlocksRaycasts) return;
  if (graphic)
    out.push_back(
        {graphic, placement, inherited.Alpha, inherited.BlocksRaycasts, inherited.Clip, inherited.ScaleFactor});
  for (const Node* child : object.GetNode().Children()) {
    const SceneObject& next = child->Owner();
    if (!next.ActiveSelf() || next.IsDestroying()) continue;
    Visit(next, CanvasLayout::PlaceChild(placement, next), inherited, hitsOnly, out);
  }
}

}  // namespace

UiPlacement CanvasLayout::CanvasPlacement(const Canvas& canvas) {
  const float scale = canvas.ScaleFactor();
  return {canvas.Rect(), UiTransform::Scale(scale)};
}

UiPlacement CanvasLayout::PlaceChild(const UiPlacement& parent, const SceneObject& child) {
  const Node& node = child.GetNode();
  const Vec2 offset(node.LocalPosition());
  // Multiplying the columns of the rotation makes scale act first, then rotation.
  glm::mat2 linear(glm::mat3_cast(node.LocalRotation()));
  linear[0] *= node.LocalScale().x;
  linear[1] *= node.LocalScale().y;
  UiPlacement placed;
  Vec2 origin = offset;
  if (const RectNode* rect = child.GetComponent<RectNode>()) {
    placed.Rect = rect->Anchoring().LocalRectIn(parent.Rect);
    origin += rect->Anchoring().PivotIn(parent.Rect);
  } else {
    // Cancels the offset that origin adds: a parent span of 0..100 with offset 10 becomes -10..90,
    // which lands on 0..100 again when unrotated and unscaled.
    placed.Rect = {parent.Rect.Min - offset, parent.Rect.Max - offset};
  }
  placed.ToScreen = parent.ToScreen * UiTransform{linear, origin};
  return placed;
}

UiPlacement CanvasLayout::PlacementOf(const SceneObject& object) {
  // The climb ends at the root canvas, whose node's own position, rotation and scale play no part.
  if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled() && canvas->IsRoot()) {
    return CanvasPlacement(*canvas);
  }
  const Node* parent = object.GetNode().Parent();
  const UiPlacement above = parent ? PlacementOf(parent->Owner()) : UiPlacement{{Vec2(0.0f), Input::ScreenSize()}, {}};
  return PlaceChild(above, object);
}

float CanvasLayout::ScaleFactorOf(const SceneObject& object) {
  float scale = 1.0f;
  // There is no early exit: each enabled canvas higher up overwrites the value, so the outermost
  // decides.
  for (const Node* n = &object.GetNode(); n; n = n->Parent()) {
    if (const Canvas* canvas = n->Owner().GetComponent<Canvas>(); canvas && canvas->Enabled())
      scale = canvas->ScaleFactor();
  }
  return scale;
}

void CanvasLayout::CollectGraphics(const Canvas& canvas, std::vector<UiElement>& out) {
  if (!canvas.IsActiveAndEnabled() || canvas.IsDestroying()) return;
  Inherited root;
  root.ScaleFactor = canvas.ScaleFactor();
  Visit(canvas.Owner(), CanvasPlacement(canvas), root, false, out);
}

void CanvasLayout::CollectRaycastGraphics(const Canvas& canvas, std::vector<UiElement>& out) {
  if (!canvas.IsActiveAndEnabled() || canvas.IsDestroying()) return;
  Inherited root;
  root.ScaleFactor = canvas.ScaleFactor();
  Visit(canvas.Owner(), CanvasPlacement(canvas), root, true, out);
}

}  // namespace Engine
