/*
 * Picks render scale, anti-aliasing and shadow quality from the pixel count and the kind of
 * renderer, then lets stored choices override them one by one. read starts from automatic's
 * result, so a setting that is absent or holds an unknown number keeps the automatic value.
 */
#include "platform/window/GraphicsSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Settings.h"

namespace hc {

GraphicsSettings GraphicsSettings::automatic(bool softwareRenderer, int width, int height) {
  // A size of zero or less cannot bring the count under one pixel, so the division below stays
  // finite.
  const double pixels = std::max(1.0, static_cast<double>(width) * std::max(height, 1));
  const double budget = softwareRenderer ? kSoftwarePixelBudget : kPixelBudget;
  // The scale applies to each side, so the view's pixels go with its square; floored to whole percent.
  const double fit = std::floor(std::sqrt(budget / pixels) * 100.0) / 100.0;
  GraphicsSettings g;
  g.renderScale = static_cast<float>(std::clamp(fit, static_cast<double>(kLowestAutomaticScale), 1.0));
  // On a graphics card 1280 x 720 is 921,600 pixels at scale 1, within half the budget of
  // 1,000,000, so it is roomy; 1920 x 1080 is cut to 0.98 and still fills about 1,990,000, so it
  // is not.
  const bool roomy = !softwareRenderer && pixels * g.renderScale * g.renderScale <= budget / 2.0;
  g.antiAliasing = roomy;
  g.shadowMapSize = roomy ? 2048 : 1024;
  g.softShadows = !softwareRenderer;
  return g;
}

GraphicsSettings GraphicsSettings::read(const Settings& settings, bool softwareRenderer, int width, int height) {
  GraphicsSettings g = automatic(softwareRenderer, width, height);
  switch (settings.getInt(kAntiAliasingKey)) {
    case 1:
      g.antiAliasing = true;
      break;
    case 2:
      g.antiAliasing = false;
      break;
    default:
      break;
  }
  switch (settings.getInt(kShadowsKey)) {
    case 1:
      g.shadowMapSize = 2048;
      g.softShadows = true;
      break;
    case 2:
      g.shadowMapSize = 1024;
      break;
    case 3:
      g.shadowMapSize = 0;
      break;
    default:
      break;
  }
  if (const float scale = settings.getFloat(kRenderScaleKey); scale > 0.0f)
    g.renderScale = std::clamp(scale, 0.5f, 1.0f);
  return g;
}

bool GraphicsSettings::isSoftwareRenderer(std::string_view r) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
    if (r.find(name) != std::string_view::npos) return true;
  return false;
}

}  // namespace hc
