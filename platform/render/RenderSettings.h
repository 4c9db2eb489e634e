#pragma once
// The look of a scene's air: sky colours, distance fog and the ambient light. A scene without one uses
// the defaults below (a clear afternoon over the harbour).
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace hc {

class Scene;

class RenderSettings : public Component {
 public:
  glm::vec4 skyColor{0.36f, 0.58f, 0.88f, 1.0f};      // straight up
  glm::vec4 horizonColor{0.78f, 0.85f, 0.92f, 1.0f};  // at the horizon; fog fades to it
  glm::vec4 groundColor{0.42f, 0.42f, 0.40f, 1.0f};   // below the horizon
  glm::vec4 ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
  bool fog = true;
  float fogStart = 80.0f;  // fog begins at this distance and is complete at fogEnd
  float fogEnd = 600.0f;

  // The first active and enabled one, or null.
  static RenderSettings* of(Scene& scene);

  static void describe(TypeBuilder<RenderSettings>& t);
};

}  // namespace hc
