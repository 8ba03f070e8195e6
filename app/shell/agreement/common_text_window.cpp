/*
 * Loads a document, spawns a window for it and runs that window's fades. Create does the whole
 * setup, and Awake starts the fade in by itself, so unlike the agreement window this one needs no
 * call to show it. A tap on the close area leads to CloseWindow, which hands the fade out and the
 * close event to WindowFade.
 */
#include "app/shell/agreement/common_text_window.h"

#include "app/game/stage/spawned_component.h"
#include "app/shell/windows/ui_click.h"
#include "app/shell/windows/window_fade.h"
#include "engine/core/asset_error.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"

namespace App::Agreements {

REGISTER_COMPONENT(CommonTextWindow, "CommonTextWindow");

CommonTextWindow& CommonTextWindow::Create(std::string_view title, std::string_view contentAssetName,
                                           Engine::Node* root) {
  std::string content;
  try {
    // An asset error is caught here and goes no further: content stays empty and the window still
    // opens under its title, so the player can close it as usual.
    content = *Engine::Runtime::Current().Assets().Text(contentAssetName);
  } catch (const Engine::AssetError& e) {
    Engine::Log::Errorf("the text window \"{}\" opens without its text: {}", title, e.what());
  }
  auto* window = &GameScene::Entities::SpawnedComponent<CommonTextWindow>(
      Engine::Templates::Instantiate(Template, root), Template, "CommonTextWindow");
  window->SetTitle(std::string(title));
  window->SetContent(std::move(content));
  return *window;
}

void CommonTextWindow::ReadFields(Engine::FieldReader& reader) {
  reader.Require("_canvasGroup", _canvasGroup);
  reader.Require("_title", _title);
  reader.Require("_content", _content);
  reader.Require("_closeArea", _closeArea);
}

void CommonTextWindow::Awake() {
  _closeArea->AddListener(Engine::PointerEventType::PointerClick,
                          [this](const Engine::PointerEventData& data) { CloseWindow(data); });
  // Hidden first, so that the fade in starts from an invisible window whatever state the template
  // was saved in.
  Shell::WindowFade::Hide(*_canvasGroup);
  Shell::WindowFade::In(*_canvasGroup, FadeSeconds);
}

void CommonTextWindow::CloseWindow(const Engine::PointerEventData&) {
  // The close area answers taps whatever the canvas group says, so a second tap while
  // fading out must not close (and raise OnClose) twice.
  if (_closing) return;
  _closing = true;
  Shell::PlayUiClick();
  Shell::WindowFade::Close(*_canvasGroup, FadeSeconds, _onCloseEvent);
}

}  // namespace App::Agreements
