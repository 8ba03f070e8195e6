// The OpenGL the renderer is written against: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL 2) in the browser. The two share the API the renderer uses;
// shaders are GLSL ES 3.0 without a version line, and ShaderVersionLine is the one to prepend.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The extension constants, after the types they use.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace Engine::Gl {

#ifdef __EMSCRIPTEN__
inline constexpr std::string_view ShaderVersionLine = "#version 300 es\n";
#else
inline constexpr std::string_view ShaderVersionLine = "#version 330 core\n";
#endif

// Throws std::runtime_error naming the context's version when it is older than needed.
void RequireContext();
// Whether the context offers the extension ("GL_EXT_texture_filter_anisotropic"); in a
// browser, which enables none by itself, this enables it.
bool HasExtension(const char* name);
// The device that draws ("llvmpipe ...", "ANGLE (... SwiftShader ...)"). A browser names only
// itself unless asked through its debug extension, which this asks when it is offered.
std::string RendererName();
// Uploads an RGBA8 picture (bottom row first) into the bound 2D texture with its whole
// mipmap chain, each level the 2 x 2 average of the one above, made on the CPU: a software
// rasteriser's glGenerateMipmap compiles a blit pipeline per kind of texture (40 to 90 ms
// on llvmpipe, in the frame that first shows one).
void UploadRgbaWithMipmaps(int width, int height, const std::uint8_t* bottomRowFirst);
// glDepthRange in single precision, which OpenGL 3.3 core lacks and OpenGL ES has alone.
inline void DepthRange(float nearValue, float farValue) {
#ifdef __EMSCRIPTEN__
  glDepthRangef(nearValue, farValue);
#else
  glDepthRange(nearValue, farValue);
#endif
}

}  // namespace Engine::Gl
