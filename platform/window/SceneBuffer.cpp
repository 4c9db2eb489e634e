#include "platform/window/SceneBuffer.h"

namespace hc {

void SceneBuffer::release() {
  target_.release();
  w_ = h_ = 0;
  samples_ = -1;
  kept_ = 0;
}

bool SceneBuffer::begin(int w, int h, int samples) {
  if (w <= 0 || h <= 0) return false;
  if (w != w_ || h != h_ || samples != samples_) {
    // A size the driver refused is not asked for again every frame.
    if (failed_ && w == failedW_ && h == failedH_ && samples == failedSamples_) return false;
    kept_ = 0;
    failed_ = !target_.make(w, h, samples);
    if (failed_) {
      failedW_ = w, failedH_ = h, failedSamples_ = samples;
      return false;
    }
    w_ = w, h_ = h;
    samples_ = samples;  // what was asked, so the next frame finds it made
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo());
  glViewport(0, 0, w, h);
  return true;
}

void SceneBuffer::finish(int windowW, int windowH, GLuint into) {
  GLuint from = target_.fbo();
  if (GLuint resolveFbo = target_.resolveFbo()) {
    // A multisampled picture resolves at its own size first: ES blits from samples only one to one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = resolveFbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
  const bool same = w_ == windowW && h_ == windowH;
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, into);
  glViewport(0, 0, windowW, windowH);
}

}  // namespace hc
