/*
 * Loads and clamps a group's settings, and answers whether a widget may take input by climbing
 * from its object to the root.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_object.h"

namespace Engine {

REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");

void CanvasGroup::ReadFields(FieldReader& reader) {
  // Negating the in-range test also rejects NaN, which fails both comparisons.
  if (reader.Read("_alpha", _alpha) && !(_alpha >= 0.0f && _alpha <= 1.0f))
    reader.Fail("_alpha", "must be from 0 to 1");
  reader.Read("_interactable", _interactable);
  reader.Read("_blocksRaycasts", _blocksRaycasts);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

// The first enabled non-interactable group found on the climb settles it; an interactable group
// lower down can't undo that.
bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  for (const Node* n = &object.GetNode(); n; n = n->Parent()) {
    // Every button asks this every frame: no list is built, and each cast is remembered.
    for (const auto& c : n->Owner().Components()) {
      const auto* group = ComponentCast<const CanvasGroup>(c.get());
      if (group && !c->IsDestroying() && group->Enabled() && !group->Interactable()) return false;
    }
  }
  return true;
}

}  // namespace Engine
