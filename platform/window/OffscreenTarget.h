#pragma once
// One offscreen framebuffer: colour and depth of w x h pixels with `samples` (0: none), and for a
// multisampled one a single-sampled colour copy to resolve into, which is what can be read or stretched.
// The window's scaled 3D view and the screenshots both draw into one.
#include <epoxy/gl.h>

namespace hc {

class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget() = default;  // its owner releases the GL objects while its context is current
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Makes the framebuffers (samples clamped to what the driver allows); false, with nothing left made,
  // when the driver refuses them. Leaves framebuffer 0 bound.
  bool make(int w, int h, int samples);
  void release();

  GLuint fbo() const { return fbo_; }
  GLuint resolveFbo() const { return resolveFbo_; }  // 0 unless multisampled
  int width() const { return w_; }
  int height() const { return h_; }
  int samples() const { return samples_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;    // drawn into
  GLuint resolveFbo_ = 0, resolveColor_ = 0;  // the single-sampled copy of a multisampled picture
  int w_ = 0, h_ = 0, samples_ = 0;
};

}  // namespace hc
