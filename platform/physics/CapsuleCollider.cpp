/*
 * Describes an upright capsule by radius, whole height and bounding half extents.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace hc {

ColliderShapeDesc CapsuleCollider::shapeDesc() const {
  ColliderShapeDesc d;
  d.kind = ColliderShape::Capsule;
  d.radius = radius;
  // Two caps need twice the radius: radius 0.5 with height 0.6 gives 1.0.
  d.height = std::max(height, 2.0f * radius);
  d.halfExtents = glm::vec3(radius, d.height * 0.5f, radius);
  return d;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  t.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

}  // namespace hc
