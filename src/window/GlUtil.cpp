/*
 * Compiles a vertex and a fragment source and links them into one GL program. build() runs each
 * stage through compile(), which adds the version line and turns a failure into id 0 plus the
 * driver's log, and only a linked program ends up in id_. The destructor deletes it, so a GL
 * context must be current then as well.
 */
#include "window/GlUtil.h"

#include <epoxy/gl.h>

#include <vector>

namespace window {

namespace {

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so a log length of 0 still gives a terminated, empty C string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint compile(GLenum stage, bool gles, const std::string& body, std::string& error) {
  const std::string source =
      std::string(gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n") +
      body;
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(bool gles, const std::string& vertex, const std::string& fragment, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, gles, vertex, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, gles, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is only flagged here and goes away with the program, so this
  // also covers a failed link.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "shader link: " + infoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only after the new one has linked, so a failed rebuild leaves the earlier
  // one in use.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

int GlProgram::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace window
