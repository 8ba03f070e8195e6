// A horizontal gauge: a bar image (and a second one beneath it) whose width is a ratio of a
// base rectangle's width. The shown ratio eases towards the set one by an eighth of the gap
// a frame (0 to 1 shows 0.125, 0.234, 0.330, ... and lands on the 38th frame), or jumps;
// the bar's sprite changes by thresholds of the shown ratio; the blend ratio fades the upper
// bar out to reveal the one beneath. Depends on engine/ui and base/extensions.
//
// Template fields of "GaugeBar" (defaults in brackets): "_baseImage" (a RectNode, required),
// "_barImage" and "_barImageSecond" (Images, required), "_backgroundImage" (an Image, none),
// "_conditions" [[]]: [{"_ratio": 0.3, "_gaugeSprite": "Textures/GaugeRed"}, ...], a sprite
// used while the shown ratio is at most its ratio (the lowest such threshold wins),
// "_enableEasing" [false], "_ratio" [0], "_blendRatio" [0].
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "math/vec.h"

namespace Pavobox::UserInterfaces {

class GaugeBar final : public Engine::Component {
 public:
  using Sprite = std::shared_ptr<Engine::Texture>;
  struct GaugeCondition {
    float Ratio = 0.0f;
    Sprite GaugeSprite;
  };

  float Ratio() const { return _ratio; }
  // The bar follows in the next frames.
  void SetRatio(float ratio) { _ratio = ratio; }
  float BlendRatio() const { return _blendRatio; }
  void SetBlendRatio(float ratio) { _blendRatio = ratio; }
  float CurrentRatio() const { return _currentRatio; }
  float CurrentBlendRatio() const { return _currentBlendRatio; }
  void SetConditions(std::vector<GaugeCondition> conditions);

  void SetGaugeImageSprite(Sprite sprite);
  void SetBackgroundImageSprite(Sprite sprite);
  // Where the bar ends at the set ratio, in screen pixels (the interface's world), z 0.
  Vec3 GetBarEdgePositionInWorld() const;

  // One step from current towards target: an eighth of the gap, or the whole gap once an
  // eighth is below 0.001; within 0..1.
  static float GetNewRatio(float target, float current);

  bool EnableEasing = false;

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void UpdateGauge();
  // The sprite of the lowest threshold at or above the ratio, or none.
  Sprite GetBarSprite(float ratio) const;

  Engine::Ref<Engine::RectNode> _baseImage;
  Engine::Ref<Engine::Image> _barImage;
  Engine::Ref<Engine::Image> _barImageSecond;
  Engine::Ref<Engine::Image> _backgroundImage;
  std::vector<GaugeCondition> _conditions;  // sorted by ratio, equal ratios in given order
  float _ratio = 0.0f;
  float _currentRatio = 0.0f;
  float _blendRatio = 0.0f;
  float _currentBlendRatio = -1.0f;  // below any ratio, so the first frame applies the blend
};

}  // namespace Pavobox::UserInterfaces
