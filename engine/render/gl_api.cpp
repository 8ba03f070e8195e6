#include "engine/render/gl_api.h"

#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace Engine::Gl {

#ifdef __EMSCRIPTEN__

// A WebGL 2 context is OpenGL ES 3.0 or nothing: SDL fails to create it otherwise.
void RequireContext() {}

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension != nullptr && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

std::string RendererName() {
  constexpr GLenum UnmaskedRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
  if (emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info")) {
    if (const auto* name = reinterpret_cast<const char*>(glGetString(UnmaskedRenderer))) return name;
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

#else

void RequireContext() {
  const int version = epoxy_gl_version();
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

}  // namespace Engine::Gl
