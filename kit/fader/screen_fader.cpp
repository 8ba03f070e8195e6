/*
 * Keeps a cover level in _alpha beside the colour alpha that the image draws. The static
 * operations look up the running fader and forward to it, and the fade routines move both values
 * together through Show. SetAlpha moves the level and the enabled flag but leaves the colour, so
 * the two can differ until Start or a fade writes the colour again.
 */
#include "kit/fader/screen_fader.h"

#include "engine/core/component_registry.h"
#include "engine/core/misuse.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(ScreenFader, "ScreenFader");

namespace {
constexpr std::string_view NotCreated = "ScreenFader::Create must run (at start-up) before the fader is used";
}

ScreenFader& ScreenFader::Create(std::string_view path, float span) {
  ScreenFader& fader = Engine::Templates::Instantiate<ScreenFader>(path);
  // Set after Instantiate, so it wins over the template's value. If the template fails to load,
  // the exception leaves before the fader is registered below.
  fader._span = span;
  Engine::World::DontDestroyOnLoad(fader.Owner());
  _instance.Set(fader);
  return fader;
}

ScreenFader& ScreenFader::Instance() {
  ScreenFader* fader = _instance.Find();
  if (fader == nullptr) Engine::MisuseFatal("ScreenFader::Instance", NotCreated);
  return *fader;
}

bool ScreenFader::Exists() { return _instance.Find() != nullptr; }

ScreenFader* ScreenFader::Running(std::string_view call) {
  ScreenFader* fader = _instance.Find();
  Engine::Expect(fader != nullptr, call, NotCreated);
  return fader;
}

void ScreenFader::Fold() {
  if (ScreenFader* fader = Running("ScreenFader::Fold")) fader->SetAlpha(1.0f);
}

void ScreenFader::Unfold() {
  if (ScreenFader* fader = Running("ScreenFader::Unfold")) fader->SetAlpha(0.0f);
}

bool ScreenFader::IsFolded() {
  const ScreenFader* fader = Running("ScreenFader::IsFolded");
  // Inside FadeOutScreen's loop the level stays below 1, so a poll during that fade turns true at
  // its last Show.
  return fader == nullptr || fader->_alpha >= 1.0f;
}

bool ScreenFader::IsUnfold() {
  const ScreenFader* fader = Running("ScreenFader::IsUnfold");
  return fader == nullptr || fader->_alpha <= 0.0f;
}

void ScreenFader::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_screen", _screen, "must name the fader's full-screen Image");
  reader.Read("_span", _span);
}

// Brings the colour in line with a level set before the first frame, keeping the template's red,
// green and blue.
void ScreenFader::Start() {
  const Rgba col = _screen->Color();
  _screen->SetColor({col.r, col.g, col.b, _alpha});
}

void ScreenFader::SetFadeColor(const Rgba& col) {
  if (ScreenFader* fader = Running("ScreenFader::SetFadeColor")) {
    // The alpha passed in is ignored: {1, 0, 0, 0.25} at level 1 gives a fully opaque red.
    fader->_screen->SetColor({col.r, col.g, col.b, fader->_alpha});
  }
}

// A running fade counts on its own copy of the level, so its next step writes over a value set
// here.
void ScreenFader::SetAlpha(float alpha) {
  _alpha = alpha;
  _screen->SetEnabled(alpha > 0.0f);
}

float ScreenFader::StepPerFrame() const {
  float delta = Engine::Time::DeltaTime();
  // At a target rate of 60 a zero delta becomes 1/60 s; over a span of 0.2 s that is a step of
  // 1/12. A step of 0 would never end the loops below.
  if (delta <= 0.0f) delta = 1.0f / static_cast<float>(Engine::Time::TargetFrameRate());
  return delta / _span;
}

void ScreenFader::Show(const Rgba& col, float alpha) {
  _alpha = alpha;
  _screen->SetColor({col.r, col.g, col.b, alpha});
}

Engine::Routine ScreenFader::FadeOutScreen() {
  // A finished FadeInScreen leaves the image disabled, so it must be enabled before the first step
  // can be seen.
  _screen->SetEnabled(true);
  const Rgba col = _screen->Color();
  const float step = StepPerFrame();
  float a = _alpha;
  while (a < 1.0f) {
    Show(col, a);
    co_await Engine::NextFrame{};
    a += step;
  }
  // Lands on exactly 1 whatever the last step overshot: from 0.9 a step of 0.5 would give 1.4.
  // When the level is already 1 the loop is skipped and the routine ends without waiting a frame.
  Show(col, 1.0f);
}

Engine::Routine ScreenFader::FadeInScreen() {
  const Rgba col = _screen->Color();
  const float step = StepPerFrame();
  float a = _alpha;
  while (a > 0.0f) {
    Show(col, a);
    co_await Engine::NextFrame{};
    a -= step;
  }
  Show(col, 0.0f);
  // Comes last, since the image has to draw while the level falls.
  _screen->SetEnabled(false);
}

Engine::Routine ScreenFader::FadeOut() {
  if (ScreenFader* fader = Running("ScreenFader::FadeOut")) co_await fader->FadeOutScreen();
}

Engine::Routine ScreenFader::FadeIn() {
  if (ScreenFader* fader = Running("ScreenFader::FadeIn")) co_await fader->FadeInScreen();
}

}  // namespace Pavobox::UserInterfaces
