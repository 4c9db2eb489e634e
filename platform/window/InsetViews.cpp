/*
 * Keeps small camera views as pictures in textures, so that they are redrawn only when their
 * content or size changes, and content changes at a limited rate. In each frame begin says whether
 * the caller must draw an inset and, if so, leaves its framebuffer bound; show then draws the kept
 * picture into the target. endFrame comes after the frame's begin calls and drops the insets that
 * had none. init must come before show, which needs its program.
 */
#include "platform/window/InsetViews.h"

#include "platform/window/GlProgram.h"

namespace hc {

namespace {

// Two triangles built from the vertex number alone, so no vertex buffer is needed: 0, 1, 2 give
// (0,0), (1,0), (1,1) and 3, 4, 5 give (0,0), (1,1), (0,1).
const char* kVertex = R"(
out vec2 vUV;
void main() {
  vec2 p = vec2(float(gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4), float(gl_VertexID >= 2 && gl_VertexID != 3));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec2 vUV;
uniform sampler2D uPicture;
out vec4 oColor;
void main() { oColor = vec4(texture(uPicture, vUV).rgb, 1.0); }
)";

}  // namespace

bool InsetViews::init(std::string& error) {
  prog_ = linkProgram(glslHeader(), kVertex, kFragment, error);
  if (!prog_) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

void InsetViews::release() {
  for (Inset& i : insets_) free(i);
  insets_.clear();
  if (prog_) glDeleteProgram(prog_), prog_ = 0;
  if (vao_) glDeleteVertexArrays(1, &vao_), vao_ = 0;
}

// The view may cover at most a quarter of the full area: 640 x 360 in 1280 x 720 just qualifies.
bool InsetViews::isInset(const View& v, glm::vec2 full) {
  return v.camera && !v.main && v.clearColor && v.rect.z * v.rect.w * 4.0f <= full.x * full.y && v.rect.z >= 1.0f &&
         v.rect.w >= 1.0f;
}

InsetViews::Inset* InsetViews::find(const Camera* camera) {
  for (Inset& i : insets_)
    if (i.camera == camera) return &i;
  return nullptr;
}

void InsetViews::free(Inset& i) {
  if (i.fbo) glDeleteFramebuffers(1, &i.fbo);
  if (i.color) glDeleteTextures(1, &i.color);
  if (i.depth) glDeleteRenderbuffers(1, &i.depth);
  i.fbo = i.color = i.depth = 0;
  i.w = i.h = 0;
  i.drawn = false;
}

bool InsetViews::make(Inset& i, int w, int h) {
  free(i);
  glGenTextures(1, &i.color);
  glBindTexture(GL_TEXTURE_2D, i.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &i.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, i.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glGenFramebuffers(1, &i.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, i.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, i.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, i.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!complete) {
    free(i);
    return false;
  }
  i.w = w, i.h = h;
  return true;
}

bool InsetViews::begin(const Camera* camera, int w, int h, uint64_t digest, float seconds) {
  Inset* i = find(camera);
  if (!i) i = &insets_.emplace_back(Inset{camera});
  i->seen = true;
  const bool resized = i->w != w || i->h != h;
  if (!resized && i->drawn) {
    if (i->digest == digest) return false;
    // The old digest stays, so a change held back here still counts as one on a later call. A
    // clock that has gone back redraws at once.
    if (seconds >= i->drawnAt && seconds - i->drawnAt < 1.0f / kRedrawsPerSecond) return false;
  }
  // A failed make leaves size 0 and drawn false, so show draws no picture and the next begin tries
  // again.
  if (resized && !make(*i, w, h)) return false;
  i->digest = digest;
  i->drawnAt = seconds;
  i->drawn = true;
  glBindFramebuffer(GL_FRAMEBUFFER, i->fbo);
  glViewport(0, 0, w, h);
  glScissor(0, 0, w, h);
  return true;
}

void InsetViews::show(const Camera* camera, GLuint into, GLint x, GLint y, GLsizei w, GLsizei h) {
  Inset* i = find(camera);
  glBindFramebuffer(GL_FRAMEBUFFER, into);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  // Target, viewport and scissor are already set, so the caller can go on drawing there even
  // without a picture.
  if (!i || !i->drawn) return;
  glDisable(GL_DEPTH_TEST);
  glUseProgram(prog_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, i->color);
  glUniform1i(glGetUniformLocation(prog_, "uPicture"), 0);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

void InsetViews::endFrame() {
  // The index moves on only past a kept inset, since erasing shifts the next one into its place.
  for (size_t k = 0; k < insets_.size();) {
    if (!insets_[k].seen) {
      free(insets_[k]);
      insets_.erase(insets_.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    insets_[k++].seen = false;
  }
}

}  // namespace hc
