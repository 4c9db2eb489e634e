#include "platform/window/GraphicsSettings.h"

#include <algorithm>

#include "platform/core/Settings.h"

namespace hc {

GraphicsSettings GraphicsSettings::automatic(bool softwareRenderer) {
  if (softwareRenderer) return {false, 1024, 0.5f, false};
  return {true, 2048, 1.0f, true};
}

GraphicsSettings GraphicsSettings::read(const Settings& settings, bool softwareRenderer) {
  GraphicsSettings g = automatic(softwareRenderer);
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
