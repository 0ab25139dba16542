/*
 * Turns shader text into linked GL programs. BuildProgram sends each stage through Compile, which
 * puts the version prefix and the define lines before the source, then links the two shaders. Each
 * failure path deletes what was created, fills the error text and returns 0, so the caller owns
 * only a program that linked. A GL context must be current on the calling thread.
 */
#include <vector>

#include "engine/render/gl_program_impl.h"

namespace engine::gl {

namespace {

GLuint Compile(GLenum stage, bool gles, std::string_view defines, std::string_view source,
               std::string& error) {
  const std::string_view prefix = ShaderPrefix(gles);
  // GL joins the parts in order, and the prefix leads because #version must come before all else.
  // Explicit lengths are passed since a string_view need not end in a zero.
  const char* parts[] = {prefix.data(), defines.data(), source.data()};
  const GLint lengths[] = {static_cast<GLint>(prefix.size()), static_cast<GLint>(defines.size()),
                           static_cast<GLint>(source.size())};
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 3, parts, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so the log reads as an empty string when the driver reports length
  // 0.
  std::vector<char> log(static_cast<std::size_t>(std::max(1, length)));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader did not compile: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::string_view ShaderPrefix(bool gles) {
  if (gles) {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;\n";
  }
  return "#version 330 core\n";
}

GLuint BuildProgram(bool gles, std::string_view vertexSource, std::string_view fragmentSource,
                    std::string& error, std::string_view defines) {
  // A default string_view holds a null pointer, which must not reach glShaderSource's array of
  // strings.
  if (defines.data() == nullptr) defines = "";
  const GLuint vertex = Compile(GL_VERTEX_SHADER, gles, defines, vertexSource, error);
  if (vertex == 0) return 0;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, gles, defines, fragmentSource, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // The program keeps its attached shaders alive; these calls only let them go along with it.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(std::max(1, length)));
  glGetProgramInfoLog(program, length, nullptr, log.data());
  error = std::string("program did not link: ") + log.data();
  glDeleteProgram(program);
  return 0;
}

}  // namespace engine::gl
