/*
 * Turns GLSL sources into a linked program. Both shaders are compiled first, and the program is
 * linked only if both succeed; a failure at any step frees what was made so far, leaves the
 * driver's log in the error text and returns 0, which GL does not use as an object name.
 */
#include "platform/window/GlProgram.h"

namespace hc {

namespace {

GLuint compile(GLenum kind, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log is cut to fit this buffer; the driver ends it with a null either way.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader did not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string glslHeader() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint linkProgram(const std::string& header, const std::string& vertex, const std::string& fragment,
                   std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, header + vertex, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, header + fragment, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Shaders attached to a program are only marked for deletion here and go away with it, so the
  // program is the one object left to free.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shaders did not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace hc
