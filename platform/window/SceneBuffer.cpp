#include "platform/window/SceneBuffer.h"

#include <algorithm>

namespace hc {

void SceneBuffer::release() {
  for (GLuint* f : {&fbo_, &resolveFbo_})
    if (*f) glDeleteFramebuffers(1, f), *f = 0;
  for (GLuint* r : {&color_, &depth_, &resolveColor_})
    if (*r) glDeleteRenderbuffers(1, r), *r = 0;
  w_ = h_ = 0;
  samples_ = -1;
}

bool SceneBuffer::make(int w, int h, int samples) {
  release();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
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
  if (!complete) {
    release();
    return false;
  }
  w_ = w;
  h_ = h;
  samples_ = samples;
  return true;
}

bool SceneBuffer::begin(int w, int h, int samples) {
  if (w <= 0 || h <= 0) return false;
  if (w != w_ || h != h_ || samples != samples_) {
    // A size the driver refused is not asked for again every frame.
    if (failed_ && w == failedW_ && h == failedH_ && samples == failedSamples_) return false;
    failed_ = !make(w, h, samples);
    if (failed_) {
      failedW_ = w, failedH_ = h, failedSamples_ = samples;
      return false;
    }
    samples_ = samples;  // what was asked, so the next frame finds it made
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w, h);
  return true;
}

void SceneBuffer::finish(int windowW, int windowH, GLuint into) {
  GLuint from = fbo_;
  if (resolveFbo_) {
    // A multisampled picture resolves at its own size first: ES blits from samples only one to one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = resolveFbo_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
  const bool same = w_ == windowW && h_ == windowH;
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, into);
  glViewport(0, 0, windowW, windowH);
}

}  // namespace hc
