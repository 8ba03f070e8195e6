// A window that shows a long text from a text asset under a title, scrolled when it is
// longer than the window. It fades itself in when created; a tap on its close area plays the
// click, fades it out, raises OnClose and removes it.
//
// Template fields of "CommonTextWindow": "_canvasGroup", "_title" (Text), "_content" (rich
// Text), "_closeArea" (EventTrigger whose click closes the window), all required refs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace App::Agreements {

class CommonTextWindow final : public Engine::Component {
 public:
  static constexpr const char* Template = "Prefabs/UI/CommonTextWindow";
  static constexpr float FadeSeconds = 0.3f;
  // The most characters shown: each is laid out, meshed and kept, about 600 bytes apiece,
  // so a text of megabytes would freeze the game for seconds and take gigabytes. Fifty
  // thousand is some twenty pages.
  static constexpr std::size_t MaxCharacters = 50'000;

  // Spawns the window under root with the title and the text of the asset, its first
  // MaxCharacters when it is longer (with a warning naming the file). A missing asset
  // leaves the text empty and logs the path.
  static CommonTextWindow& Create(std::string_view title, std::string_view contentAssetName, Engine::Node* root);

  // Characters of UTF-8 text (bytes that do not continue a sequence), and the byte length of
  // its first `characters` characters.
  static std::size_t CountCharacters(std::string_view text);
  static std::size_t CutAfterCharacters(std::string_view text, std::size_t characters);

  const std::string& Title() const { return _title->GetText(); }
  void SetTitle(std::string title) { _title->SetText(std::move(title)); }
  void SetContent(std::string content) { _content->SetText(std::move(content)); }
  Engine::UiEvent<>& OnClose() { return _onCloseEvent; }

  void CloseWindow(const Engine::PointerEventData& data);

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::Text> _title;
  Engine::Ref<Engine::Text> _content;
  Engine::Ref<Engine::EventTrigger> _closeArea;
  Engine::UiEvent<> _onCloseEvent;
  bool _closing = false;
};

}  // namespace App::Agreements
