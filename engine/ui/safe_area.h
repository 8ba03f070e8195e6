// Keeps an interface object inside the screen's safe area: the part of a phone's screen that
// no notch, rounded corner or home bar covers. The anchors the object's RectNode has when it
// wakes are taken as fractions of the safe area instead of the whole screen, so a button
// anchored to the top-right corner sits at the safe area's top-right corner, with the same
// offset. Its parent must cover the whole screen (a root canvas, or a child that stretches
// over it). Where the screen has no insets (a desktop window), the anchors stay exactly as
// given. The insets come from the web page around the game (env(safe-area-inset-*));
// elsewhere the safe area is the whole screen.
//
// Template fields of "SafeArea": none (it needs a RectNode on its object).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "math/vec.h"

namespace Engine {

// The safe area as fractions of the screen, from its bottom-left corner.
struct ScreenSafeArea {
  Vec2 Min{0.0f};
  Vec2 Max{1.0f};
  bool operator==(const ScreenSafeArea&) const = default;
};

class SafeArea final : public Component {
 public:
  using Source = std::function<ScreenSafeArea()>;

  // The safe area the screen has now: the page's in the browser, else the whole screen.
  static ScreenSafeArea Current();
  // Replaces where the safe area comes from (tests); an empty source restores the platform's.
  static void SetSource(Source source);

  void Awake() override;
  void Update() override;

 private:
  void Apply(const ScreenSafeArea& area);
  Vec2 _anchorMin{0.0f};
  Vec2 _anchorMax{0.0f};
  ScreenSafeArea _applied;
};

}  // namespace Engine
