// Pavobox dialog: a modal panel with a title, a content area and a positive and a negative
// button (PavoButton), an optional opening sound and an optional cancel by a touch outside
// the panel. It fades in and out through the canvas group on its object and blocks all
// interface input while it opens and closes (EventSystemManager). Choices are reported
// through OnSelected (and OnCancel); the buttons do not close the dialog, its listener does
// with Close. Once closed it destroys its own object. Depends on kit/button, kit/events,
// base/sounds and engine/ui.
//
// The input state it saved is restored exactly once: when it has closed, or, if it goes
// before that (its scene is left), when it is destroyed. A Close before Show, or a second
// Close, restores nothing; a second Show is ignored with a warning. The positive button
// reports Positive (or a value a subclass set) even after an earlier negative choice.
//
// Template fields of "PavoDialog" (defaults in brackets): "_title" (a Text, none),
// "_positiveText", "_negativeText" (Texts, none), "_content" (a RectNode, none), "_positive",
// "_negative" (PavoButtons, required), "_outside" (the object whose click outside the panel
// cancels, none), "_openSe" [""] (a sound id), "_isCancelable" [false]. The object carries a
// CanvasGroup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "kit/button/pavo_button.h"

namespace Pavobox::UserInterfaces {

class PavoDialog : public Engine::Component {
 public:
  enum class Result : std::int32_t { Canceled = -3, Negative = -2, Positive = -1 };
  using PavoDialogEvent = Engine::UiEvent<Result>;

  // The title's text, or none without a title label; setting it is ignored without one.
  std::optional<std::string> Title() const;
  void SetTitle(std::string title);
  void SetPositiveText(std::string text);
  void SetNegativeText(std::string text);

  bool IsSelected() const { return _isSelected; }
  Result GetResult() const { return static_cast<Result>(_result); }
  bool IsClosing() const { return _isClosing; }

  // Raised with the result of each choice.
  PavoDialogEvent& OnSelected() { return _onSelected; }
  // Raised on a cancel, before OnSelected(Canceled).
  Engine::UiEvent<>& OnCancel() { return _onCancel; }
  bool IsCancelable = false;

  // Opens the dialog: the opening sound, input blocked while it fades in, then allowed.
  void Show();
  // Places a view in the content area, keeping its local placement; the area takes the
  // view's height.
  void AddContentView(Engine::SceneObject& view);
  // A touch outside the panel: a cancel when the dialog is cancelable.
  void OnClickOutsize(const Engine::PointerEventData& eventData);
  // Fades out with input blocked, destroys the dialog and restores the input state.
  void Close();

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void SetResult(Result resultValue) { _result = static_cast<std::int32_t>(resultValue); }
  virtual void InitializeComponent();
  Engine::RectNode* GetContentView() const { return _content.Get(); }

  void Awake() override;
  void Start() override { InitializeComponent(); }
  void OnDestroy() override;

 private:
  // The canvas group on the dialog's object, made transparent on first use.
  Engine::CanvasGroup* GetCanvasGroup();
  Engine::Routine Open();
  Engine::Routine FadeIn();
  Engine::Routine CloseRoutine();
  Engine::Routine FadeOut();
  void RestoreInput();

  Engine::Ref<Engine::Text> _title;
  Engine::Ref<Engine::Text> _positiveText;
  Engine::Ref<Engine::Text> _negativeText;
  Engine::Ref<Engine::RectNode> _content;
  Engine::Ref<PavoButton> _positive;
  Engine::Ref<PavoButton> _negative;
  Engine::Ref<Engine::SceneObject> _outside;
  std::string _openSe;
  bool _isSelected = false;
  PavoDialogEvent _onSelected;
  Engine::UiEvent<> _onCancel;
  Engine::Ref<Engine::CanvasGroup> _canvasGroup;
  bool _canvasGroupFound = false;
  std::int32_t _result = static_cast<std::int32_t>(Result::Positive);
  bool _isClosing = false;
  bool _inputSaved = false;  // Show pushed an input state that is not restored yet
  Engine::RoutineHandle _opening;
};

}  // namespace Pavobox::UserInterfaces
