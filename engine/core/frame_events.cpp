/*
 * Renders the shared event counters as one line of text and empties them in the same pass, so no
 * event is reported twice.
 */
#include "engine/core/frame_events.h"

#include <fmt/format.h>

namespace Engine {

const char* FrameEvents::Name(FrameEvent event) {
  switch (event) {
    case FrameEvent::SceneLoad:
      return "load";
    case FrameEvent::SceneStart:
      return "start";
    case FrameEvent::Glyph:
      return "glyph";
    case FrameEvent::Texture:
      return "texture";
    case FrameEvent::Mesh:
      return "mesh";
    case FrameEvent::Program:
      return "program";
    case FrameEvent::Sound:
      return "sound";
    case FrameEvent::Save:
      return "save";
    case FrameEvent::Destroy:
      return "destroy";
    case FrameEvent::Collect:
      return "collect";
    case FrameEvent::Warm:
      return "warm";
    // Sizes the counter array; with no default label, compilers can warn about an unnamed new
    // event.
    case FrameEvent::Count:
      break;
  }
  return "?";
}

std::string FrameEvents::Take() {
  std::string text;
  // Enum order, not noting order: Sound, then Glyph 2 and Glyph 1, gives "glyph:3 sound".
  for (std::size_t i = 0; i < _counts.size(); ++i) {
    if (_counts[i] == 0) continue;
    if (!text.empty()) text += ' ';
    text += Name(static_cast<FrameEvent>(i));
    if (_counts[i] > 1) text += fmt::format(":{}", _counts[i]);
    _counts[i] = 0;
  }
  return text;
}

}  // namespace Engine
