/*
 * Supplies the few GL helpers that differ between browser and desktop, and a mipmap upload shared
 * by both. The preprocessor picks one set of RequireContext, HasExtension and RendererName: the
 * browser's goes through Emscripten's WebGL calls, the desktop's through libepoxy. They query the
 * current context, so one must exist before they are called.
 */
#include "engine/render/gl_api.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace Engine::Gl {

#ifdef __EMSCRIPTEN__

// A WebGL 2 context is OpenGL ES 3.0 or nothing: SDL fails to create it otherwise.
void RequireContext() {}

// Emscripten enables no WebGL extension by itself (web/page.cmake): enabling all of them cost
// the start 30 to 140 ms. One the renderer asks for is enabled here, where it is found.
bool HasExtension(const char* name) {
  // WebGL lists extensions without the prefix: "GL_EXT_texture_filter_anisotropic" is asked for as
  // "EXT_texture_filter_anisotropic".
  constexpr std::string_view Prefix = "GL_";
  const std::string_view gl(name);
  const std::string web(gl.starts_with(Prefix) ? gl.substr(Prefix.size()) : gl);
  return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), web.c_str());
}

std::string RendererName() {
  constexpr GLenum UnmaskedRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
  // The unmasked name can be queried only once the extension is enabled; if it is refused or gives
  // null, the plain renderer string is used.
  if (emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info")) {
    if (const auto* name = reinterpret_cast<const char*>(glGetString(UnmaskedRenderer))) return name;
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

#else

void RequireContext() {
  const int version = epoxy_gl_version();
  // The version is ten times the major number plus the minor, so 32 is reported as 3.2.
  if (version < 33) {
    throw std::runtime_error(fmt::format("OpenGL 3.3 is needed, the context offers {}.{}", version / 10, version % 10));
  }
}

bool HasExtension(const char* name) { return epoxy_has_gl_extension(name); }

std::string RendererName() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

#endif

// Needs a bound 2D texture, sides of at least 1 and width * height * 4 readable bytes. The unpack
// alignment stays at 1 afterwards.
void UploadRgbaWithMipmaps(int width, int height, const std::uint8_t* bottomRowFirst) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomRowFirst);
  std::vector<std::uint8_t> above(bottomRowFirst, bottomRowFirst + static_cast<std::size_t>(width) * height * 4);
  std::vector<std::uint8_t> level;
  int levelNo = 0;
  // Each side halves, rounding down but not below 1: 5 x 3 gives 2 x 1, then 1 x 1, so levelNo
  // ends at 2. A 1 x 1 picture skips the loop.
  while (width > 1 || height > 1) {
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    level.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      // The clamp matters once a side is down to 1: the same row or column is then read twice
      // instead of reading past the end.
      const int y0 = std::min(2 * y, height - 1);
      const int y1 = std::min(2 * y + 1, height - 1);
      for (int x = 0; x < w; ++x) {
        const int x0 = std::min(2 * x, width - 1);
        const int x1 = std::min(2 * x + 1, width - 1);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int px, int py) { return above[(static_cast<std::size_t>(py) * width + px) * 4 + c]; };
          const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          // Adding 2 rounds to the nearest value: 255, 255, 0 and 0 sum to 510 and give 128. Four
          // times 255 still gives 255, so the cast cannot overflow.
          level[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, ++levelNo, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    // The new level becomes the source of the next one, so width and height must change with it;
    // at() indexes by them.
    above.swap(level);
    width = w;
    height = h;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelNo);
}

}  // namespace Engine::Gl
