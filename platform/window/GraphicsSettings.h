#pragma once
// The player's graphics settings, kept in the stored settings so they outlive the run:
//   "GraphicsAntiAliasing"  int    0 automatic, 1 on, 2 off
//   "GraphicsShadows"       int    0 automatic, 1 high (2048 texels), 2 low (1024), 3 off
//   "GraphicsRenderScale"   float  0 automatic, else the share of the window's pixels the 3D view is drawn
//                                  at (0.5 to 1; the interface is always drawn at full size)
// A missing key reads 0, so a new player gets the automatic choice, made by the pixels to fill: the 3D view
// is drawn at the scale that keeps it within kPixelBudget on a graphics card (about 2 million: a phone of
// 2340 x 1080 draws it at 88%), within kSoftwarePixelBudget on a software renderer (Mesa's llvmpipe, where
// the city would crawl: a quarter of a 1280 x 720 window); anti-aliasing and the high shadow map only on a
// graphics card whose view fills at most half its budget, the cheap shadow edge on a software renderer.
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

  static constexpr double kPixelBudget = 2.0e6;
  static constexpr double kSoftwarePixelBudget = 1280.0 * 720.0 / 4.0;
  static constexpr float kLowestAutomaticScale = 0.25f;

  // The automatic choice for a screen of width x height pixels.
  static GraphicsSettings automatic(bool softwareRenderer, int width, int height);
  // What the stored choices give on this renderer and screen.
  static GraphicsSettings read(const Settings& settings, bool softwareRenderer, int width, int height);
  // Whether the GL_RENDERER text names a renderer that draws on the processor.
  static bool isSoftwareRenderer(std::string_view glRenderer);
};

}  // namespace hc
