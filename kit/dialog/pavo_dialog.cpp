/*
 * Runs a dialog from fade-in to destruction while holding back input. Show pushes a blocked input
 * state and starts Open, which fades in, waits briefly and then allows input. The two buttons only
 * record a result and tell the listeners, whereas a click outside also starts closing.
 * CloseRoutine stops the opening, blocks input again, fades out and destroys the object.
 * _inputSaved marks that a pushed state is still owed a pop, and _isClosing lets the closing run
 * only once.
 */
#include "kit/dialog/pavo_dialog.h"

#include <algorithm>

#include "base/sounds/sound_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/ui/event_trigger.h"
#include "kit/events/event_system_manager.h"

namespace Pavobox::UserInterfaces {

REGISTER_COMPONENT(PavoDialog, "PavoDialog");

namespace {

// Alpha per second of a fade: a whole fade takes a quarter of a second.
constexpr float FadeSpeed = 4.0f;
// Input stays blocked this long after the fade-in.
constexpr float SettleSeconds = 0.2f;

}  // namespace

// Only the two buttons are mandatory. The other references may be absent, and the methods that use
// them then do nothing or log a warning.
void PavoDialog::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_title", _title);
  reader.Read("_positiveText", _positiveText);
  reader.Read("_negativeText", _negativeText);
  reader.Read("_content", _content);
  reader.Require("_positive", _positive);
  reader.Require("_negative", _negative);
  reader.Read("_outside", _outside);
  reader.Read("_openSe", _openSe);
  reader.Read("_isCancelable", IsCancelable);
}

void PavoDialog::Awake() {
  if (Engine::SceneObject* outside = _outside.Get()) {
    Engine::EventTrigger* trigger = outside->GetComponent<Engine::EventTrigger>();
    // A trigger already on the outside object is shared, so its other listeners stay in place.
    if (trigger == nullptr) trigger = &outside->AddComponent<Engine::EventTrigger>();
    trigger->AddListener(Engine::PointerEventType::PointerClick,
                         [dialog = Engine::Ref<PavoDialog>(this)](const Engine::PointerEventData& data) {
                           if (PavoDialog* d = dialog.Get()) d->OnClickOutsize(data);
                         });
  }
}

std::optional<std::string> PavoDialog::Title() const {
  if (const Engine::Text* title = _title.Get()) return title->GetText();
  return std::nullopt;
}

void PavoDialog::SetTitle(std::string title) {
  if (Engine::Text* label = _title.Get()) label->SetText(std::move(title));
}

void PavoDialog::SetPositiveText(std::string text) {
  if (Engine::Text* label = _positiveText.Get()) label->SetText(std::move(text));
}

void PavoDialog::SetNegativeText(std::string text) {
  if (Engine::Text* label = _negativeText.Get()) label->SetText(std::move(text));
}

// Call it once per dialog: each call adds the listeners again, and a second one would raise
// _onSelected twice for a click. The result starts as Positive, so a first Yes needs no change.
void PavoDialog::InitializeComponent() {
  _isSelected = false;
  SetResult(Result::Positive);
  if (PavoButton* positive = _positive.Get()) {
    positive->OnClick().AddListener([this](PavoButton&) {
      _isSelected = true;
      // Yes after an earlier No is a Yes; a value of a subclass's own is kept.
      if (GetResult() == Result::Negative || GetResult() == Result::Canceled) SetResult(Result::Positive);
      _onSelected.Invoke(GetResult());
    });
  }
  if (PavoButton* negative = _negative.Get()) {
    negative->OnClick().AddListener([this](PavoButton&) {
      _isSelected = true;
      SetResult(Result::Negative);
      _onSelected.Invoke(Result::Negative);
    });
  }
}

// The group is looked up on the first call only, and that call also makes it transparent. Later
// calls, one per frame of a fade, must leave the alpha alone. The flag also keeps the warning from
// repeating.
Engine::CanvasGroup* PavoDialog::GetCanvasGroup() {
  if (!_canvasGroupFound) {
    _canvasGroupFound = true;
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
      group->SetAlpha(0.0f);
    } else {
      Engine::Log::Warningf("PavoDialog on '{}' has no CanvasGroup to fade", Owner().Name());
    }
  }
  return _canvasGroup.Get();
}

void PavoDialog::Show() {
  // A second Show would push another input state, while RestoreInput pops only one, and input
  // would stay blocked afterwards.
  if (_inputSaved || _isClosing) {
    Engine::Log::Warningf("PavoDialog on '{}' is already shown; Show is ignored", Owner().Name());
    return;
  }
  if (!_openSe.empty()) Pavobase::Sounds::SoundManager::Instance().Play(Pavobase::Sounds::SoundKind::Se, _openSe, 0);
  EventSystemManager::Instance().PushState(false);
  _inputSaved = true;
  // Called for its effect: the dialog is transparent from here on, however soon the routine takes
  // its first step.
  GetCanvasGroup();
  _opening = Engine::StartRoutine(*this, Open());
}

Engine::Routine PavoDialog::Open() {
  co_await FadeIn();
  co_await Engine::WaitSeconds{SettleSeconds};
  EventSystemManager::Instance().OverwriteState(true);
}

Engine::Routine PavoDialog::FadeIn() {
  // The group is fetched again after each wait, because it may have gone in the meantime; the fade
  // then simply ends. At 60 frames per second a step is 4/60, about 0.067, so the fade takes about
  // 15 frames.
  for (Engine::CanvasGroup* group = GetCanvasGroup(); group && group->Alpha() < 1.0f; group = GetCanvasGroup()) {
    group->SetAlpha(std::min(1.0f, group->Alpha() + FadeSpeed * Engine::Time::DeltaTime()));
    co_await Engine::NextFrame{};
  }
}

void PavoDialog::AddContentView(Engine::SceneObject& view) {
  Engine::RectNode* content = _content.Get();
  if (content == nullptr) {
    Engine::Log::Warningf("PavoDialog on '{}' has no content area for '{}'", Owner().Name(), view.Name());
    return;
  }
  view.GetNode().SetParent(&content->GetNode(), false);
  const Engine::RectNode* rect = view.GetComponent<Engine::RectNode>();
  if (rect == nullptr) {
    Engine::Log::Debug("View has no RectTransform");
    return;
  }
  // The content area keeps its width and takes the view's height: 600 x 100 with a view of 500 x
  // 340 becomes 600 x 340. A view without a RectNode has been attached by now but leaves the size
  // as it was.
  content->SetSizeDelta({content->SizeDelta().x, rect->SizeDelta().y});
}

void PavoDialog::OnClickOutsize(const Engine::PointerEventData&) {
  if (!IsCancelable) return;
  // The result and the flag are set before any listener runs, so a handler of either event already
  // reads Canceled.
  SetResult(Result::Canceled);
  _isSelected = true;
  _onCancel.Invoke();
  _onSelected.Invoke(Result::Canceled);
  Engine::StartRoutine(*this, CloseRoutine());
}

void PavoDialog::Close() { Engine::StartRoutine(*this, CloseRoutine()); }

Engine::Routine PavoDialog::CloseRoutine() {
  // Close and outside clicks may each start this routine; those after the first end here.
  if (_isClosing) co_return;
  _isClosing = true;
  // An opening still under way would allow input again in the middle of the fade-out.
  _opening.Stop();
  // Without a state pushed by Show, the top one belongs to someone else and must not be
  // overwritten.
  if (_inputSaved) EventSystemManager::Instance().OverwriteState(false);
  co_await FadeOut();
  Engine::World::Destroy(Owner());
  RestoreInput();
}

// Starts from the current alpha, so a dialog closed halfway through its fade-in, at 0.5, is gone
// in an eighth of a second.
Engine::Routine PavoDialog::FadeOut() {
  for (Engine::CanvasGroup* group = GetCanvasGroup(); group && group->Alpha() > 0.0f; group = GetCanvasGroup()) {
    group->SetAlpha(std::max(0.0f, group->Alpha() - FadeSpeed * Engine::Time::DeltaTime()));
    co_await Engine::NextFrame{};
  }
}

void PavoDialog::OnDestroy() { RestoreInput(); }

// Reached from both CloseRoutine and OnDestroy; the flag lets whichever comes first do the pop,
// once per push. A dialog destroyed without Close therefore still gives input back.
void PavoDialog::RestoreInput() {
  if (!_inputSaved) return;
  _inputSaved = false;
  EventSystemManager::Instance().PopState();
}

}  // namespace Pavobox::UserInterfaces
