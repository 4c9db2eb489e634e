#pragma once
// Where the window's 3D view is drawn when the graphics settings want anti-aliasing or fewer pixels than
// the window has: an offscreen framebuffer (multisampled for anti-aliasing) at the scaled size, resolved
// and stretched onto the window's own framebuffer before the interface is drawn over it at full size.
// Blits only, from single-sampled colour where sizes differ, so OpenGL ES 3.0 runs it as desktop GL does.
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/window/OffscreenTarget.h"

namespace hc {

class SceneBuffer {
 public:
  SceneBuffer() = default;
  ~SceneBuffer() = default;  // the window releases the GL objects while its context is current
  SceneBuffer(const SceneBuffer&) = delete;
  SceneBuffer& operator=(const SceneBuffer&) = delete;

  // Binds a framebuffer of w x h pixels with `samples` (0: none; fewer when the driver allows fewer) to
  // draw the scene into. False when the driver cannot make one: then draw straight to the window.
  bool begin(int w, int h, int samples);
  // Resolves and stretches what was drawn onto framebuffer `into` (the window's own, 0, by default) of
  // that size, then binds it.
  void finish(int windowW, int windowH, GLuint into = 0);
  void release();
  int samples() const { return samples_; }
  // The digest of the picture the buffer holds and keeps (0: none); the renderer compares and sets it.
  uint64_t& keptPicture() { return kept_; }

 private:
  OffscreenTarget target_;
  int w_ = 0, h_ = 0, samples_ = -1;  // what was asked for (the target may hold fewer samples)
  uint64_t kept_ = 0;
  bool failed_ = false;
  int failedW_ = 0, failedH_ = 0, failedSamples_ = 0;
};

}  // namespace hc
