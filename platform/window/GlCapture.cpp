/*
 * Draws a picture of the screen, up to sixteen times its size, into an offscreen target and
 * streams it to a PNG. The flow is one pass: the size is checked, a tile size chosen, then for
 * each band of tiles the draw callback renders, the pixels are read back and flipped, and the
 * finished rows go to the writer. The tile counter also tells the callback's target when the
 * shadow map of the first tile can be kept. The GL context must be current throughout.
 */
#include "platform/window/GlCapture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/PngWriter.h"

namespace hc {

namespace {

// Puts back the framebuffer, viewport and pixel packing a capture changed, whichever way it ends.
struct SavedGlState {
  GLint drawFbo = 0, readFbo = 0, viewport[4] = {0, 0, 0, 0}, pack = 4;
  SavedGlState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
  }
  ~SavedGlState() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
  }
};

}  // namespace

GlCapture::GlCapture(std::function<glm::ivec2()> screen, std::function<void(const RenderTarget&)> draw)
    : screen_(std::move(screen)), draw_(std::move(draw)) {}

GlCapture::~GlCapture() = default;  // the window releases the GL objects while its context is current

void GlCapture::release() {
  target_.release();
  askedSamples_ = 0;
}

bool GlCapture::ensureTargets(int w, int h, int samples, std::string& error) {
  // The sample count is compared as asked for, not as the driver granted it, so repeated captures
  // of one size reuse the framebuffers.
  if (target_.fbo() && w == target_.width() && h == target_.height() && samples == askedSamples_) return true;
  askedSamples_ = samples;
  if (target_.make(w, h, samples)) return true;
  error = "the graphics driver could not make an offscreen picture of " + std::to_string(w) + " x " +
          std::to_string(h) + " pixels";
  return false;
}

bool GlCapture::capture(const std::filesystem::path& file, int supersize, std::string& error) {
  // Reset before the checks, so a refused capture reports no tiles and the first tile of an
  // accepted one builds a new shadow map.
  tiles_ = 0;
  if (supersize < 1 || supersize > kMaxSupersize) {
    error = "supersize must be 1 to " + std::to_string(kMaxSupersize) + ", not " + std::to_string(supersize);
    return false;
  }
  const glm::ivec2 screen = screen_();
  if (screen.x <= 0 || screen.y <= 0) {
    error = "the window has no size to capture";
    return false;
  }
  // Multiplied in 64 bits so that the limit is tested before the sizes are narrowed to int: 1920 x
  // 1080 at 10 gives 19200 x 10800 and passes, while a width of 8000 at 16 gives 128000 and is
  // refused.
  const int64_t W64 = int64_t{screen.x} * supersize, H64 = int64_t{screen.y} * supersize;
  if (W64 > 65535 || H64 > 65535) {
    error =
        "a picture of " + std::to_string(W64) + " x " + std::to_string(H64) + " pixels is larger than PNG viewers take";
    return false;
  }
  const int W = static_cast<int>(W64), H = static_cast<int>(H64);

  GLint maxRb = 0, maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRb);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  int limitW = std::min<int>(maxRb, maxViewport[0]), limitH = std::min<int>(maxRb, maxViewport[1]);
  int tw, th;
  if (tileW_ > 0 && tileH_ > 0) {
    tw = tileW_, th = tileH_;
  } else if (supersize == 1 && W <= kWholeTileWidth && H <= kWholeTileHeight) {
    tw = W, th = H;
  } else {
    tw = kTileWidth, th = kTileHeight;
  }
  // Tiles are no larger than the picture or the driver's limits; the inner max keeps the clamp
  // bounds in order if a limit reads 0. At 19200 x 10800 with 4096 x 256 tiles this gives 5
  // columns and 43 bands, the last column 2816 wide and the last band 48 high.
  tw = std::clamp(std::min(tw, W), 1, std::max(limitW, 1));
  th = std::clamp(std::min(th, H), 1, std::max(limitH, 1));

  // Taken before the targets are made, so the returns below also restore the caller's state.
  SavedGlState saved;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const bool whole = tw == W && th == H && supersize == 1;
  int samples = whole ? std::min<int>(kSamples, maxSamples) : 0;
  // Multisampled where the driver can; a plain picture otherwise.
  if (!ensureTargets(tw, th, samples, error) && (samples == 0 || !ensureTargets(tw, th, samples = 0, error)))
    return false;

  PngWriter png;
  if (!png.open(file, W, H, error)) return false;

  const size_t rowBytes = static_cast<size_t>(W) * 3;
  std::vector<uint8_t> band(rowBytes * static_cast<size_t>(th));
  // Read back as RGBA bytes, the one format every context (OpenGL ES 3.0 too) must give; PNG rows are RGB.
  std::vector<uint8_t> tile(static_cast<size_t>(tw) * 4 * static_cast<size_t>(th));
  // The copy below steps by exactly w * 4 bytes a row; a caller's alignment of 8 would pad rows of
  // odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  // Bands from the top of the picture down, as PNG rows run; GL counts rows from the bottom.
  for (int top = H; top > 0; top -= th) {
    const int y0 = std::max(0, top - th), bandH = top - y0;
    for (int x0 = 0; x0 < W; x0 += tw) {
      const int w = std::min(tw, W - x0);
      RenderTarget target{W, H, x0, y0, w, bandH};
      target.keepShadowMap = tiles_ > 0;
      // Bound anew for each tile, because the resolve below leaves the single-sampled framebuffer
      // bound for drawing and reading.
      glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo());
      glViewport(0, 0, w, bandH);
      draw_(target);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo());
      // glReadPixels cannot read a multisampled framebuffer, so its samples are first averaged
      // into the plain one.
      if (target_.resolveFbo()) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.resolveFbo());
        glBlitFramebuffer(0, 0, w, bandH, 0, 0, w, bandH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.resolveFbo());
      }
      glReadPixels(0, 0, w, bandH, GL_RGBA, GL_UNSIGNED_BYTE, tile.data());
      ++tiles_;
      for (int r = 0; r < bandH; ++r) {
        uint8_t* out = band.data() + static_cast<size_t>(r) * rowBytes + static_cast<size_t>(x0) * 3;
        // The rows are flipped here: in a band of 256, output row 0 takes row 255 of the tile. The
        // source stride uses w, not tw, because a narrow last column is read back packed to its
        // own width.
        const uint8_t* in = tile.data() + static_cast<size_t>(bandH - 1 - r) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, out += 3, in += 4) std::memcpy(out, in, 3);
      }
    }
    // Tested before the band's rows are written, so a failed band ends the capture.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
      error = "the graphics driver failed while drawing the picture (GL error " + std::to_string(e) + ")";
      return false;  // the writer drops its unfinished file
    }
    for (int r = 0; r < bandH; ++r)
      if (!png.writeRow({band.data() + static_cast<size_t>(r) * rowBytes, rowBytes}, error)) return false;
  }
  return png.finish(error);
}

}  // namespace hc
