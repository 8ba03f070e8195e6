/*
 * Builds a titled text window from a text asset and drives it from fade-in to close. Create loads
 * and cuts the text before it instantiates the template, then fills in title and content, so a
 * failed load costs only the content. ReadFields binds the references that Awake and the setters
 * work through; Awake hooks the close area to CloseWindow and starts the fade. A tap then leads
 * through CloseWindow to the fade-out, which is handed the close event.
 */
#include "app/shell/agreement/common_text_window.h"

#include <memory>
#include <string>

#include "app/shell/windows/ui_click.h"
#include "app/shell/windows/window_fade.h"
#include "engine/core/asset_error.h"
#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"

namespace App::Agreements {

REGISTER_COMPONENT(CommonTextWindow, "CommonTextWindow");

namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so masking the top two bits leaves 0x80
// for them alone.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t CommonTextWindow::CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += IsContinuation(c) ? 0 : 1;
  return count;
}

std::size_t CommonTextWindow::CutAfterCharacters(std::string_view text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only lead bytes raise seen, so in valid UTF-8 the cut never splits a sequence. For the bytes
    // 61 C3 A9 62 and a limit of 2, the lead bytes at 0 and 1 are counted, A9 is passed over and 3
    // is returned.
    if (!IsContinuation(text[i]) && seen++ == characters) return i;
  }
  return text.size();
}

CommonTextWindow& CommonTextWindow::Create(std::string_view title, std::string_view contentAssetName,
                                           Engine::Node* root) {
  std::string content;
  try {
    Engine::Resources& assets = Engine::Assets::Current();
    const std::shared_ptr<const std::string> text = assets.Text(contentAssetName);
    const std::size_t cut = CutAfterCharacters(*text, MaxCharacters);
    // A text of exactly MaxCharacters characters gives a cut equal to its size, so it is shown
    // whole without a warning.
    if (cut < text->size()) {
      Engine::Log::Warningf("{}: {} characters; the text window \"{}\" shows the first {}",
                            assets.DisplayName(std::string(contentAssetName) + ".txt"), CountCharacters(*text), title,
                            MaxCharacters);
    }
    content = text->substr(0, cut);
  } catch (const Engine::AssetError& e) {
    Engine::Log::Errorf("the text window \"{}\" opens without its text: {}", title, e.what());
  }
  auto* window = &Engine::Templates::Instantiate<CommonTextWindow>(Template, root);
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
