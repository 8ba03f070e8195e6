/*
 * The gauge keeps a set and a shown value for both its ratio and its blend, and Update moves the
 * shown ones towards the set ones. When the shown ratio moves, UpdateGauge chooses the sprite
 * through GetBarSprite and resizes both bars. Start takes the set ratio over without easing, so a
 * ratio set before it shows at once. Conditions are decoded from JSON by the codec and sorted by
 * SetConditions, an order that GetBarSprite's search relies on.
 */
#include "kit/gauge/gauge_bar.h"

#include <algorithm>
#include <cmath>

#include "base/extensions/image_extension.h"
#include "base/extensions/rect_node_extension.h"
#include "engine/core/asset_error.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/render/render_assets.h"

namespace Engine {

// Decodes one entry of "_conditions". Without "_gaugeSprite" the sprite stays null, and
// UpdateGauge then leaves the bar's sprite as it was.
template <>
struct FieldCodec<Pavobox::UserInterfaces::GaugeBar::GaugeCondition> {
  static Pavobox::UserInterfaces::GaugeBar::GaugeCondition Decode(const nlohmann::json& value, FieldReader& reader) {
    if (!value.is_object() || !value.contains("_ratio") || !value["_ratio"].is_number()) {
      reader.Fail("expected {\"_ratio\": number, \"_gaugeSprite\": texture path}, got " + value.dump());
    }
    Pavobox::UserInterfaces::GaugeBar::GaugeCondition condition;
    condition.Ratio = value["_ratio"].get<float>();
    if (!(condition.Ratio >= 0.0f && condition.Ratio <= 1.0f)) reader.Fail("has a \"_ratio\" outside 0..1");
    if (value.contains("_gaugeSprite")) {
      if (!value["_gaugeSprite"].is_string()) reader.Fail("has a \"_gaugeSprite\" that is not a texture path");
      try {
        condition.GaugeSprite = RenderAssets::LoadTexture(value["_gaugeSprite"].get<std::string>());
      } catch (const AssetError& e) {
        // Reported through the reader, so that the error names the field as well as the texture.
        reader.Fail(std::string("refers to a texture that cannot be loaded: ") + e.what());
      }
    }
    // A misspelt optional key would otherwise pass unnoticed and just leave the sprite out.
    for (const auto& [key, _] : value.items()) {
      if (key != "_ratio" && key != "_gaugeSprite") reader.Fail("has an unknown key \"" + key + "\"");
    }
    return condition;
  }
};

}  // namespace Engine

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(GaugeBar, "GaugeBar");

void GaugeBar::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_baseImage", _baseImage);
  reader.Require("_barImage", _barImage);
  reader.Require("_barImageSecond", _barImageSecond);
  reader.Read("_backgroundImage", _backgroundImage);
  std::vector<GaugeCondition> conditions;
  if (reader.Read("_conditions", conditions)) SetConditions(std::move(conditions));
  reader.Read("_enableEasing", EnableEasing);
  reader.Read("_ratio", _ratio);
  reader.Read("_blendRatio", _blendRatio);
}

void GaugeBar::SetConditions(std::vector<GaugeCondition> conditions) {
  // Stable, so that of two equal ratios the one given first is found first by GetBarSprite.
  std::stable_sort(conditions.begin(), conditions.end(),
                   [](const GaugeCondition& a, const GaugeCondition& b) { return a.Ratio < b.Ratio; });
  _conditions = std::move(conditions);
}

void GaugeBar::SetGaugeImageSprite(Sprite sprite) {
  if (Engine::Image* bar = _barImage.Get()) bar->SetSprite(std::move(sprite));
}

void GaugeBar::SetBackgroundImageSprite(Sprite sprite) {
  if (Engine::Image* background = _backgroundImage.Get()) background->SetSprite(std::move(sprite));
}

float GaugeBar::GetNewRatio(float target, float current) {
  const float s = target - current >= 0.0f ? 1.0f : -1.0f;
  const float d = std::fabs(target - current);
  // The eighth drops below 0.001 once the gap is under 0.008. Taking the whole gap then lets the
  // shown value reach its target, which ends the work in Update.
  const float step = d * 0.125f < 0.001f ? d : d * 0.125f;
  // The clamp also serves the blend's start value of -1: towards 0 the step gives -0.875, which
  // becomes 0 in a single frame.
  return std::clamp(current + s * step, 0.0f, 1.0f);
}

void GaugeBar::Start() {
  _currentRatio = _ratio;
  UpdateGauge();
}

void GaugeBar::Update() {
  // The blend eases whatever EnableEasing says; that flag governs the bar's ratio alone.
  if (_blendRatio != _currentBlendRatio) {
    _currentBlendRatio = GetNewRatio(_blendRatio, _currentBlendRatio);
    if (Engine::Image* bar = _barImage.Get())
      Pavobase::Extensions::ImageExtension::ModifyAlpha(*bar, 1.0f - _currentBlendRatio);
  }
  if (_ratio != _currentRatio) {
    _currentRatio = EnableEasing ? GetNewRatio(_ratio, _currentRatio) : _ratio;
    UpdateGauge();
  }
}

void GaugeBar::UpdateGauge() {
  const Engine::RectNode* base = _baseImage.Get();
  if (base == nullptr) return;
  // A base 600 wide at ratio 0.25 makes both bars 150 wide.
  const float width = base->SizeDelta().x * _currentRatio;
  if (Sprite sprite = GetBarSprite(_currentRatio)) SetGaugeImageSprite(std::move(sprite));
  for (Engine::Image* bar : {_barImage.Get(), _barImageSecond.Get()}) {
    if (Engine::RectNode* rect = bar ? bar->GetComponent<Engine::RectNode>() : nullptr) {
      Pavobase::Extensions::RectNodeExtension::ModifyWidth(*rect, width);
    }
  }
}

GaugeBar::Sprite GaugeBar::GetBarSprite(float ratio) const {
  // In ascending order the first match is the lowest threshold. With 0.3 and 1, a ratio of 0.2
  // picks 0.3 and 0.5 picks 1; a ratio above the last threshold gets null.
  for (const GaugeCondition& condition : _conditions) {
    if (condition.Ratio >= ratio) return condition.GaugeSprite;
  }
  return nullptr;
}

Vec3 GaugeBar::GetBarEdgePositionInWorld() const {
  const Engine::Image* bar = _barImage.Get();
  const Engine::RectNode* base = _baseImage.Get();
  const Engine::RectNode* rect = bar ? bar->GetComponent<Engine::RectNode>() : nullptr;
  if (rect == nullptr || base == nullptr) return Vec3(0.0f);
  // From the bar's left edge, halfway up, along the base's width at the set ratio.
  const Engine::UiRect own = rect->Rect();
  const Vec2 screen = rect->LocalToScreen({own.Min.x + base->SizeDelta().x * _ratio, own.Center().y});
  return {screen.x, screen.y, 0.0f};
}

}  // namespace Pavobox::UserInterfaces
