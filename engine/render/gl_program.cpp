/*
 * Builds a GL program from vertex and fragment source and looks up its uniforms. The constructor
 * compiles both stages through Compile, links them and throws with the driver's log on failure, so
 * a constructed object holds a linked program. Uniform locations are fetched on first use and
 * remembered for the life of the object. Construction, lookup and destruction all need the GL
 * context to be current.
 */
#include "engine/render/gl_program.h"
#include "engine/core/frame_events.h"

#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace Engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so an empty log still ends as a valid C string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

}  // namespace

GlProgram::GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
                     std::string_view defines)
    : _name(std::move(name)) {
  FrameEvents::Note(FrameEvent::Program);
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines);
  GLuint fragment = 0;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the finished vertex shader has to be
    // released here.
    glDeleteShader(vertex);
    throw;
  }
  _program = glCreateProgram();
  glAttachShader(_program, vertex);
  glAttachShader(_program, fragment);
  glLinkProgram(_program);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(_program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    // The log must be read before the program is deleted.
    const std::string log = InfoLog(_program, true);
    glDeleteProgram(_program);
    throw std::runtime_error(fmt::format("shader program \"{}\" does not link: {}", _name, log));
  }
}

GlProgram::~GlProgram() { glDeleteProgram(_program); }

GLuint GlProgram::Compile(GLenum stage, std::string_view source, std::string_view defines) const {
  const GLuint shader = glCreateShader(stage);
  // The version line has to come first in GLSL. The parts are joined as they are, so defines must
  // end with a newline. Explicit lengths mean the views need no terminating zero, and empty
  // defines, whose pointer may be null, are replaced by "".
  const char* parts[] = {Gl::ShaderVersionLine.data(), defines.empty() ? "" : defines.data(), source.data()};
  const GLint lengths[] = {static_cast<GLint>(Gl::ShaderVersionLine.size()), static_cast<GLint>(defines.size()),
                           static_cast<GLint>(source.size())};
  glShaderSource(shader, 3, parts, lengths);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(fmt::format("{} shader of \"{}\" does not compile: {}",
                                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", _name, log));
  }
  return shader;
}

GLint GlProgram::Uniform(const char* name) {
  const auto it = _uniforms.find(name);
  if (it != _uniforms.end()) return it->second;
  const GLint location = glGetUniformLocation(_program, name);
  // A location of -1 is remembered too, so an unused name is also looked up just once. This holds
  // because the program is linked only in the constructor.
  _uniforms.emplace(name, location);
  return location;
}

}  // namespace Engine
