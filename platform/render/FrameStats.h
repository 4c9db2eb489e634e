#pragma once
// What the window drew in its last frame, and what the frame's parts cost the main thread. The window
// installs one as a service (engine.service<FrameStats>()) and fills it every frame it draws; headless runs
// have none. The console's `stats` and the F3 overlay read it.
#include <cstdint>
#include <string>

namespace hc {

class Engine;

// What the renderer did for one picture.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;      // shapes and sprites drawn, all cameras
  int64_t triangles = 0;  // in the main passes and the shadow pass
  int casters = 0;        // shapes drawn into the sun's shadow map
  int cameras = 0;
  int culled = 0;            // shapes a camera's view or its distance left out
  int64_t pixels = 0;        // pixels of the cameras' rectangles drawn (the 3D view's fill)
  int64_t shadowPixels = 0;  // texels of the shadow map drawn this frame (0 when it was kept or is off)
  int insetsKept = 0;        // small views (the minimap) shown from their kept picture
  bool kept = false;         // the whole 3D picture was the last one, kept
};

struct FrameStats {
  RenderStats drawn;
  // Milliseconds of the main thread: the engine's frame, the 3D view's drawing commands, the user
  // interface, and the swap (where a software renderer finishes drawing, and where vsync waits).
  float gameMs = 0, sceneMs = 0, uiMs = 0, swapMs = 0;
  uint64_t frames = 0;  // frames drawn so far

  // "draws=N tris=N casters=N pixels=N shadow_pixels=N cpu_ms=game:G,scene:S,ui:U,swap:W".
  std::string line() const;
  static FrameStats* of(Engine& engine);  // null when nothing draws
};

}  // namespace hc
