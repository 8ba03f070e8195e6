// Pavobox fader: the one full-screen overlay of the process. It covers the screen while a
// scene loads (fold, cover level 1) and uncovers it when the scene is ready (unfold, level
// 0) by fading the alpha of one full-screen image. Made once at start-up from its template
// ("Prefabs/UI/Fader") and kept across scene loads; scenes use the static operations only,
// yielding a fade (co_await ScreenFader::FadeIn()) or starting one and polling IsUnfold or
// IsFolded. Depends on engine/core, engine/routines and engine/ui.
//
// A fade moves by a constant step per frame, fixed on its first frame: that frame's delta
// time divided by the span (a first frame of zero length counts as one frame at the target
// rate, so a fade always ends). Each fade works on its own level and writes the cover level
// and the image colour every frame, with the red, green and blue it found at its start.
//
// Template fields of "ScreenFader": "_screen" (required, {"ref": ...} to the Image), "_span"
// [1.5] (seconds of a full fade; Create replaces it).
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_instance.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"
#include "math/rgba.h"

namespace Pavobox::UserInterfaces {

class ScreenFader final : public Engine::Component {
 public:
  // Spawns the fader from its template, kept across scene loads, with a fade span in seconds.
  static ScreenFader& Create(std::string_view path, float span);
  // The running runtime's fader (one runtime may run inside another, each with its own). Before
  // Create it is misuse with no safe path: the program stops, naming the call.
  static ScreenFader& Instance();
  static bool Exists();

  // Before Create, each operation below is misuse (engine/core/misuse.h); a release build logs
  // it and takes the safe path: there is nothing to fade, so every fade is over at once (the
  // routines end, both polls answer true) and Fold, Unfold and SetFadeColor do nothing.
  static void Fold();
  static void Unfold();
  static bool IsFolded();
  static bool IsUnfold();
  // The fade colour's red, green and blue; the cover level stays.
  static void SetFadeColor(const Rgba& col);
  // Step routines: cover the screen (level to 1) and uncover it (level to 0).
  static Engine::Routine FadeOut();
  static Engine::Routine FadeIn();

  // Sets the level at once; the image is enabled exactly when it is above 0. The colour
  // shows the level from the next fade (or the fader's first frame).
  void SetAlpha(float alpha);
  float Alpha() const { return _alpha; }
  float Span() const { return _span; }
  Engine::Image& Screen() const { return *_screen; }

  Engine::Routine FadeOutScreen();
  Engine::Routine FadeInScreen();

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Start() override;

 private:
  // The running fader, or null after reporting misuse of `call`.
  static ScreenFader* Running(std::string_view call);
  float StepPerFrame() const;
  void Show(const Rgba& col, float alpha);

  static inline Engine::SceneInstance<ScreenFader> _instance;
  Engine::Ref<Engine::Image> _screen;
  float _span = 1.5f;
  float _alpha = 1.0f;
};

}  // namespace Pavobox::UserInterfaces
