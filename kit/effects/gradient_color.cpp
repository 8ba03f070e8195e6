/*
 * Recolours a graphic's vertices by their place in a bounding box. The graphic calls ModifyMesh
 * during a rebuild; it copies the vertices into a pooled list, lets ModVertices tint them and
 * writes them back. The setters only store a value and mark the graphic dirty, so a new setting
 * shows at the next rebuild.
 */
#include "kit/effects/gradient_color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "kit/effects/ui_effect_list_pool.h"

namespace Pavobox::Effects {

REGISTER_COMPONENT(GradientColor, "GradientColor");

void GradientColor::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_colorTop", _colorTop);
  reader.Read("_colorBottom", _colorBottom);
  reader.Read("_colorLeft", _colorLeft);
  reader.Read("_colorRight", _colorRight);
  for (auto [field, value] : {std::pair{"_gradientOffsetVertical", &_gradientOffsetVertical},
                              std::pair{"_gradientOffsetHorizontal", &_gradientOffsetHorizontal}}) {
    // The range test is written as a negation so that NaN, which fails both comparisons, is
    // rejected too.
    if (reader.Read(field, *value) && !(*value >= -1.0f && *value <= 1.0f)) reader.Fail(field, "must lie in -1..1");
  }
  reader.Read("_splitTextGradient", _splitTextGradient);
}

void GradientColor::Awake() {
  if (TargetGraphic() == nullptr) {
    Engine::Log::Warningf("GradientColor on '{}' has no graphic to tint", Owner().Name());
  }
}

void GradientColor::SetColor(Rgba& field, const Rgba& color) {
  if (field == color) return;
  field = color;
  Actualizar();
}

void GradientColor::SetOffset(float& field, float offset) {
  // Checked first because std::clamp passes NaN through, and it would then spread into the vertex
  // colours.
  if (std::isnan(offset)) {
    Engine::Log::Warningf("GradientColor on '{}': an offset that is not a number is refused", Owner().Name());
    return;
  }
  if (field == offset) return;
  field = std::clamp(offset, -1.0f, 1.0f);
  Actualizar();
}

void GradientColor::SetSplitTextGradient(bool split) {
  if (_splitTextGradient == split) return;
  _splitTextGradient = split;
  Actualizar();
}

void GradientColor::ModifyMesh(Engine::UiMesh& mesh) {
  if (!IsActiveAndEnabled()) return;
  std::vector<Engine::UiVertex>& list = UIEffectListPool<Engine::UiVertex>::Get();
  list.assign(mesh.Vertices.begin(), mesh.Vertices.end());
  ModVertices(list);
  mesh.Clear();
  mesh.Vertices.insert(mesh.Vertices.end(), list.begin(), list.end());
  // The list goes back only after its contents are in the mesh, since another borrower may
  // overwrite it.
  UIEffectListPool<Engine::UiVertex>::Release(list);
}

void GradientColor::ModVertices(std::vector<Engine::UiVertex>& vertices) const {
  // Repeated here because this method is public and can be called without ModifyMesh.
  if (!IsActiveAndEnabled()) return;
  const std::size_t count = vertices.size();
  float minX = 0.0f, minY = 0.0f, width = 0.0f, height = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == 0 || (_splitTextGradient && i % TextVert == 0)) {
      // The last group may be short: with 15 vertices the group starting at 12 ends at 15, not 18.
      const std::size_t end = _splitTextGradient ? std::min(i + TextVert, count) : count;
      Vec2 low = vertices[i].Position, high = low;
      for (std::size_t j = i; j < end; ++j) {
        low = glm::min(low, vertices[j].Position);
        high = glm::max(high, vertices[j].Position);
      }
      minX = low.x;
      minY = low.y;
      width = high.x - low.x;
      height = high.y - low.y;
    }
    Engine::UiVertex& v = vertices[i];
    // A flat box would divide by zero, so its position counts as 0 and the offset alone decides.
    // Otherwise y 10 in a box of 0..20 gives 0.5, and an offset of 0.5 lifts it to 1, the full top
    // colour.
    const float tV = (height > 0.0f ? (v.Position.y - minY) / height : 0.0f) + _gradientOffsetVertical;
    const float tH = (width > 0.0f ? (v.Position.x - minX) / width : 0.0f) + _gradientOffsetHorizontal;
    const Rgba vertical = Math::Lerp(_colorBottom, _colorTop, std::clamp(tV, 0.0f, 1.0f));
    const Rgba horizontal = Math::Lerp(_colorLeft, _colorRight, std::clamp(tH, 0.0f, 1.0f));
    v.Color = v.Color * vertical * horizontal;
  }
}

}  // namespace Pavobox::Effects
