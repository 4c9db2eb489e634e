/*
 * Fetches or creates the engine's Screen service and scales its safe-area insets to a picture's
 * size.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace hc {

Screen& Screen::of(Engine& engine) {
  if (Screen* s = engine.service<Screen>()) return *s;
  return engine.makeService<Screen>();
}

ScreenRect Screen::safeRect(glm::vec2 picture) const {
  // A 2160-pixel-high picture of a 1080-high screen gives k = 2, doubling the insets.
  const float k = height > 0 ? picture.y / static_cast<float>(height) : 1.0f;
  const glm::vec4 in = safeInsets * k;
  return {in.x, in.y, std::max(0.0f, picture.x - in.x - in.z), std::max(0.0f, picture.y - in.y - in.w)};
}

}  // namespace hc
