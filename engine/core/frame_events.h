// What happened in the current frame that can cost it time (a scene load, a glyph rasterised,
// a texture or mesh uploaded, a program compiled, a sound read, a save handed over, objects
// destroyed, GPU copies collected, a warm-up draw), counted for the frame-time log so that a
// slow frame says what it did. Noting is a counter increment; only the main thread notes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Engine {

enum class FrameEvent : std::uint8_t {
  SceneLoad,   // a scene's objects spawned
  SceneStart,  // a scene's components started (what their Starts build)
  Glyph,       // a glyph rasterised into the atlas
  Texture,     // a texture uploaded
  Mesh,        // a mesh uploaded (again when it changed)
  Program,     // a shader program compiled and linked
  Sound,       // a sound's samples read from its file
  Save,        // the settings' text handed to the writer
  Destroy,     // scene objects destroyed
  Collect,     // the renderer's GPU copies of meshes and textures nobody holds deleted
  Warm,        // a draw of the renderer's warm-up (the driver building a pipeline)
  Count
};

class FrameEvents {
 public:
  static void Note(FrameEvent event, std::uint32_t count = 1) { _counts[static_cast<std::size_t>(event)] += count; }
  static std::uint32_t Noted(FrameEvent event) { return _counts[static_cast<std::size_t>(event)]; }
  // The events noted since the last call, as "load glyph:12 mesh:3" (a count only when it is
  // above one; empty when nothing happened), and starts counting again.
  static std::string Take();
  static void Clear() { _counts.fill(0); }
  static const char* Name(FrameEvent event);

 private:
  static inline std::array<std::uint32_t, static_cast<std::size_t>(FrameEvent::Count)> _counts{};
};

}  // namespace Engine
