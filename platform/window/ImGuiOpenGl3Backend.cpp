// Dear ImGui's OpenGL3 back end, compiled from the source libimgui-dev ships, in its OpenGL ES 3.0 form:
// that form only calls what OpenGL 3.3 core and OpenGL ES 3.0 share, so one build serves both contexts.
// libepoxy provides the functions of whichever context is current.
#include <epoxy/gl.h>

// ES has no glPolygonMode; the interface never draws in wireframe, so there is no mode to set or restore.
#undef GL_POLYGON_MODE
// epoxy already declares every GL ES 3.0 function; the back end's own include of the ES header must not.
#define __gles2_gl3_h_ 1
#define IMGUI_IMPL_OPENGL_ES3

#include "imgui_impl_opengl3.cpp"
