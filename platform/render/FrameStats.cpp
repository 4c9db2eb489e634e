/*
 * Formats a frame's drawing counters and timings as one line of text.
 */
#include "platform/render/FrameStats.h"

#include <cstdio>

#include "platform/core/Engine.h"

namespace hc {

std::string FrameStats::line() const {
  char text[256];
  // int64_t may be plain long, so the casts make those arguments match %lld; snprintf cuts
  // anything past 255 characters.
  std::snprintf(
      text, sizeof text,
      "draws=%d tris=%lld casters=%d pixels=%lld shadow_pixels=%lld cpu_ms=game:%.2f,scene:%.2f,ui:%.2f,swap:%.2f",
      drawn.drawCalls, static_cast<long long>(drawn.triangles), drawn.casters, static_cast<long long>(drawn.pixels),
      static_cast<long long>(drawn.shadowPixels), gameMs, sceneMs, uiMs, swapMs);
  return text;
}

FrameStats* FrameStats::of(Engine& engine) { return engine.service<FrameStats>(); }

}  // namespace hc
