#pragma once
// Shader programs from sources in the part of GLSL that OpenGL 3.3 and OpenGL ES 3.0 share.
#include <epoxy/gl.h>

#include <string>

namespace hc {

// The version line (and ES precision) that the context in use wants in front of every source.
std::string glslHeader();

// Compiles and links a vertex and a fragment shader, each after `header`. 0, with the driver's reason in
// `error`, when either does not compile or the pair does not link.
GLuint linkProgram(const std::string& header, const std::string& vertex, const std::string& fragment,
                   std::string& error);

}  // namespace hc
