#pragma once
// Screenshots from the GL renderer. A picture is drawn tile by tile into an offscreen framebuffer, each tile
// through a projection of its own sub-rectangle, read back into one band of rows and streamed out to the
// PNG, so a 10 times supersized capture of a 1920 x 1080 screen (19200 x 10800, about 620 MB as RGB) needs
// only a band's worth of memory.
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Screenshot.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/OffscreenTarget.h"

namespace hc {

class GlCapture : public Screenshots {
 public:
  static constexpr int kMaxSupersize = 16;
  // A picture at the screen's own size is drawn as one tile (the whole frame, its user interface included)
  // when it is no larger than this.
  static constexpr int kWholeTileWidth = 4096, kWholeTileHeight = 2304;
  // That picture is multisampled like the window; supersized ones are smoothed by their size instead.
  static constexpr int kSamples = 4;
  // Supersized ones in tiles of at most this size; a band is one row of tiles. At 10 times a 1920 x 1080
  // screen that is a band of 14 MB, a tile of 4 MB read back and 8 MB of framebuffer.
  static constexpr int kTileWidth = 4096, kTileHeight = 256;

  // `screen`: the screen's size in pixels now. `draw`: draws everything the picture holds for the tile the
  // target names into the bound framebuffer.
  GlCapture(std::function<glm::ivec2()> screen, std::function<void(const RenderTarget&)> draw);
  ~GlCapture() override;

  bool capture(const std::filesystem::path& file, int supersize, std::string& error) override;

  // Smaller tiles than the defaults (tests use them to put many seams into small pictures); 0 restores them.
  void setTileSize(int width, int height) {
    tileW_ = width;
    tileH_ = height;
  }
  int lastTileCount() const { return tiles_; }

  // Frees the framebuffers (needs the GL context current).
  void release();

 private:
  bool ensureTargets(int w, int h, int samples, std::string& error);

  std::function<glm::ivec2()> screen_;
  std::function<void(const RenderTarget&)> draw_;
  int tileW_ = 0, tileH_ = 0;
  int tiles_ = 0;
  OffscreenTarget target_;  // a multisampled picture is resolved into its single-sampled copy to be read
  int askedSamples_ = 0;
};

}  // namespace hc
