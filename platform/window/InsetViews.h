#pragma once
// The picture's small views (the minimap): a camera that is not the main one, clears its own rectangle and
// covers at most a quarter of the picture is drawn into a kept picture of its rectangle's size, which is put
// into the frame as it stands. It is drawn again only when what it shows changed (its digest: its view and
// every shape and sprite it draws), and then at most kRedrawsPerSecond times a second of real time.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/RenderGather.h"

namespace hc {

class InsetViews {
 public:
  static constexpr float kRedrawsPerSecond = 20.0f;

  bool init(std::string& error);  // needs the GL context current
  void release();

  static bool isInset(const View& v, glm::vec2 full);
  // Whether the inset of `camera`, w x h pixels, must be drawn again for `digest` at `seconds`; when it must,
  // its framebuffer is bound with a viewport of its size, to draw the view into.
  bool begin(const Camera* camera, int w, int h, uint64_t digest, float seconds);
  // Puts the inset's kept picture into the bound framebuffer `into` at the viewport (x, y, w, h).
  void show(const Camera* camera, GLuint into, GLint x, GLint y, GLsizei w, GLsizei h);
  // Forgets the insets of cameras not seen since the last call (their pictures are freed).
  void endFrame();

 private:
  struct Inset {
    const Camera* camera = nullptr;
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    uint64_t digest = 0;
    float drawnAt = -1.0f;
    bool seen = false, drawn = false;
  };
  Inset* find(const Camera* camera);
  static void free(Inset& i);
  static bool make(Inset& i, int w, int h);

  std::vector<Inset> insets_;
  GLuint prog_ = 0, vao_ = 0;
};

}  // namespace hc
