// Settings a subtree of interface objects shares: an alpha multiplied into every graphic
// below (groups inside groups multiply), whether its widgets take input (buttons, toggles
// and sliders below a non-interactable group ignore the pointer, though their graphics
// still catch it), and whether its graphics catch the pointer at all.
//
// Template fields of "CanvasGroup": "_alpha" 1 (0..1), "_interactable" true, "_blocksRaycasts" true.
#pragma once

#include "engine/core/component.h"

namespace Engine {

class CanvasGroup : public Component {
 public:
  float Alpha() const { return _alpha; }
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

  // False when an enabled group on the object or above it is not interactable.
  static bool AllowsInteraction(const SceneObject& object);

  void ReadFields(FieldReader& reader) override;

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
};

}  // namespace Engine
