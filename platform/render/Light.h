#pragma once
// The sun: a directional light shining along its object's forward axis, casting shadows.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace hc {

class Scene;

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;

  glm::vec3 direction() const;  // the way the light travels, in the world
  // The first active and enabled light of the scene, or null (the renderer then uses a default sun).
  static Light* sun(Scene& scene);

  static void describe(TypeBuilder<Light>& t);
};

}  // namespace hc
