#pragma once
// The developer's frame statistics (F3): the real time between frames (and frames per second), the time a
// frame's work took (simulation and drawing commands), the time the buffer swap took (waiting for the
// display, and on a software renderer most of the drawing itself), the worst frame of the last two seconds,
// and the last frame's drawing as the console's `stats` gives it (draw calls, triangles, shadow casters,
// pixels, the main thread's milliseconds by part); drawn at the top in the middle, clear of the cash and
// the buttons.
#include <array>
#include <string>
#include <vector>

#include "platform/render/FrameStats.h"

namespace hc {

class StatsOverlay {
 public:
  bool init(std::string& error);  // needs the GL context current
  void shutdown();

  void toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }
  void setShown(bool on) { shown_ = on; }

  // Records one frame: the real seconds since the previous one began, the seconds its work took, the
  // seconds its swap took, and what it drew.
  void record(float frameSeconds, float workSeconds, float swapSeconds, const FrameStats& stats);
  // Draws the panel on a drawable of that size (pixels).
  void draw(int width, int height);

 private:
  static constexpr int kHistory = 120;
  bool shown_ = false;
  std::array<float, kHistory> frames_{}, work_{}, swap_{};
  int next_ = 0, count_ = 0;
  std::string line_;  // the last frame's statistics line
  unsigned prog_ = 0, vao_ = 0, vbo_ = 0;
  std::vector<float> verts_;  // x, y, r, g, b, a per vertex, two triangles per quad
  std::vector<char> scratch_;
};

}  // namespace hc
