// A linked GLSL program. Sources are written in the GLSL ES 3.0 subset without a version
// line; the program adds the platform's one (gl_api.h) and the given defines.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl_api.h"

namespace Engine {

class GlProgram {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log naming the program.
  GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
            std::string_view defines = {});
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(_program); }
  // Location of a uniform, -1 when the program does not use it (setting -1 is harmless).
  GLint Uniform(const char* name);

 private:
  GLuint Compile(GLenum stage, std::string_view source, std::string_view defines) const;

  std::string _name;
  GLuint _program = 0;
  std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace Engine
