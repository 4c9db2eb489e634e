/*
 * Turns the object by its three rates times the frame's time, so the speed does not depend on
 * frame rate.
 */
#include "vehicles/ObjectRotation.h"

#include "platform/core/Object.h"

namespace hc {

void ObjectRotation::describe(TypeBuilder<ObjectRotation>& t) {
  t.field("x", &ObjectRotation::x).field("y", &ObjectRotation::y).field("z", &ObjectRotation::z);
}

void ObjectRotation::update() {
  float d = dt();
  if (d != 0.0f) transform().rotate(glm::vec3(x, y, z) * d, true);
}

}  // namespace hc
