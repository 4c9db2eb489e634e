#pragma once
// The player's graphics settings, kept in the stored settings so they outlive the run:
//   "GraphicsAntiAliasing"  int    0 automatic, 1 on, 2 off
//   "GraphicsShadows"       int    0 automatic, 1 high (2048 texels), 2 low (1024), 3 off
//   "GraphicsRenderScale"   float  0 automatic, else the share of the window's pixels the 3D view is drawn
//                                  at (0.5 to 1; the interface is always drawn at full size)
// A missing key reads 0, so a new player gets the automatic choice: everything on for a graphics card,
// and, on a software renderer (Mesa's llvmpipe, where the city would crawl at a few frames a second),
// no anti-aliasing, low shadows and half the pixels.
#include <string_view>

namespace hc {

class Settings;

struct GraphicsSettings {
  static constexpr std::string_view kAntiAliasingKey = "GraphicsAntiAliasing";
  static constexpr std::string_view kShadowsKey = "GraphicsShadows";
  static constexpr std::string_view kRenderScaleKey = "GraphicsRenderScale";

  bool antiAliasing = true;
  int shadowMapSize = 2048;  // 0: no shadows
  float renderScale = 1.0f;
  bool softShadows = true;  // the shadow's edge filtered over 3 x 3 texels, else one filtered look-up

  static GraphicsSettings automatic(bool softwareRenderer);
  // What the stored choices give on this renderer.
  static GraphicsSettings read(const Settings& settings, bool softwareRenderer);
  // Whether the GL_RENDERER text names a renderer that draws on the processor.
  static bool isSoftwareRenderer(std::string_view glRenderer);
};

}  // namespace hc
