/*
 * Creates and frees the GL objects behind one offscreen picture. make first drops whatever was
 * held, then attaches colour and packed depth-stencil storage to one framebuffer and, when the
 * clamped sample count is above zero, adds a second with plain colour to resolve into. Size and
 * sample count are stored only on success, and a failure ends in release, so the object is either
 * complete or empty. Both methods need the GL context current.
 */
#include "platform/window/OffscreenTarget.h"

#include <algorithm>

namespace hc {

// Each name is zeroed once deleted, so a second call deletes nothing.
void OffscreenTarget::release() {
  for (GLuint* f : {&fbo_, &resolveFbo_})
    if (*f) glDeleteFramebuffers(1, f), *f = 0;
  for (GLuint* r : {&color_, &depth_, &resolveColor_})
    if (*r) glDeleteRenderbuffers(1, r), *r = 0;
  w_ = h_ = samples_ = 0;
}

bool OffscreenTarget::make(int w, int h, int samples) {
  release();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // A request for 8 where the driver allows 4 becomes 4, and a negative one becomes 0.
  samples = std::clamp(samples, 0, static_cast<int>(most));
  auto storage = [&](GLuint rb, GLenum format, int n) {
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (n > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  };
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  storage(color_, GL_RGBA8, samples);
  storage(depth_, GL_DEPTH24_STENCIL8, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && samples > 0) {
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    storage(resolveColor_, GL_RGBA8, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Running out of memory for storage is reported through glGetError, so the completeness check
  // alone is not enough.
  if (!complete || glGetError() != GL_NO_ERROR) {
    release();
    return false;
  }
  w_ = w;
  h_ = h;
  samples_ = samples;
  return true;
}

}  // namespace hc
