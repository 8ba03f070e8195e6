/*
 * Registers a canvas with the interface system while it is enabled, and derives its unit rectangle
 * from the screen size and the optional scaler.
 */
#include "engine/ui/canvas.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace Engine {

REGISTER_COMPONENT(Canvas, "Canvas");

void Canvas::ReadFields(FieldReader& reader) { reader.Read("_sortOrder", _sortOrder); }

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->Enabled() ? scaler->ScaleFactor(Input::ScreenSize()) : 1.0f;
}

// A 1080 x 1920 screen at scale 2 gives a rectangle of 540 x 960 units.
UiRect Canvas::Rect() const { return {Vec2(0.0f), Input::ScreenSize() / ScaleFactor()}; }

// The walk starts at the parent and looks past disabled canvases, so a canvas below a disabled one
// can be a root.
bool Canvas::IsRoot() const {
  for (const Node* n = GetNode().Parent(); n; n = n->Parent()) {
    if (const Canvas* above = n->Owner().GetComponent<Canvas>(); above && above->Enabled()) return false;
  }
  return true;
}

void Canvas::OnEnable() {
  UiSystem::Current().AddCanvas(*this);
  EventSystem::Current();
}

void Canvas::OnDisable() { UiSystem::Current().RemoveCanvas(*this); }

}  // namespace Engine
