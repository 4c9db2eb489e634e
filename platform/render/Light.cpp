/*
 * Reads the light's direction from its transform and picks the sun by walking the scene's lights
 * in the order given, passing over inactive objects and disabled lights.
 */
#include "platform/render/Light.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::sun(Scene& scene) {
  for (Object* o : scene.findWithComponent(typeOf<Light>()))
    if (o->activeInHierarchy())
      for (Light* l : o->getAll<Light>())
        if (l->enabled()) return l;
  return nullptr;
}

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color).field("intensity", &Light::intensity).field("shadows", &Light::shadows);
}

}  // namespace hc
