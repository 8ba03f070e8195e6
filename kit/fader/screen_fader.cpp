#include "kit/fader/screen_fader.h"

#include <stdexcept>

#include "engine/core/component_registry.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(ScreenFader, "ScreenFader");

ScreenFader& ScreenFader::Create(std::string_view path, float span) {
  Engine::SceneObject& object = Engine::Templates::Instantiate(path);
  auto* fader = object.GetComponent<ScreenFader>();
  if (fader == nullptr) {
    throw Engine::AssetError(std::string(path) + ": the fader template has no ScreenFader on its root object");
  }
  fader->_span = span;
  Engine::World::DontDestroyOnLoad(object);
  _instance.Set(*fader);
  return *fader;
}

ScreenFader& ScreenFader::Instance() {
  ScreenFader* fader = _instance.Find();
  if (fader == nullptr) throw std::logic_error("ScreenFader: Create must run (at start-up) before the fader is used");
  return *fader;
}

bool ScreenFader::Exists() { return _instance.Find() != nullptr; }

void ScreenFader::ReadFields(Engine::FieldReader& reader) {
  reader.RequireLinked("_screen", _screen, "must name the fader's full-screen Image");
  reader.Read("_span", _span);
}

void ScreenFader::Start() {
  const Rgba col = _screen->Color();
  _screen->SetColor({col.r, col.g, col.b, _alpha});
}

void ScreenFader::SetFadeColor(const Rgba& col) {
  ScreenFader& fader = Instance();
  fader._screen->SetColor({col.r, col.g, col.b, fader._alpha});
}

void ScreenFader::SetAlpha(float alpha) {
  _alpha = alpha;
  _screen->SetEnabled(alpha > 0.0f);
}

float ScreenFader::StepPerFrame() const {
  float delta = Engine::Time::DeltaTime();
  if (delta <= 0.0f) delta = 1.0f / static_cast<float>(Engine::Time::TargetFrameRate());
  return delta / _span;
}

void ScreenFader::Show(const Rgba& col, float alpha) {
  _alpha = alpha;
  _screen->SetColor({col.r, col.g, col.b, alpha});
}

Engine::Routine ScreenFader::FadeOutScreen() {
  _screen->SetEnabled(true);
  const Rgba col = _screen->Color();
  const float step = StepPerFrame();
  float a = _alpha;
  while (a < 1.0f) {
    Show(col, a);
    co_await Engine::NextFrame{};
    a += step;
  }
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
  _screen->SetEnabled(false);
}

Engine::Routine ScreenFader::FadeOut() { co_await Instance().FadeOutScreen(); }

Engine::Routine ScreenFader::FadeIn() { co_await Instance().FadeInScreen(); }

}  // namespace Pavobox::UserInterfaces
