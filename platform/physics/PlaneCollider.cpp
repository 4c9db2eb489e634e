/*
 * Describes the plane as a slab lowered by half its thickness: a size of 10 by 10 gives half
 * extents 5, 0.5, 5 centred at y = -0.5, so the top face is at 0.
 */
#include "platform/physics/PlaneCollider.h"

namespace hc {

ColliderShapeDesc PlaneCollider::shapeDesc() const {
  ColliderShapeDesc d;
  d.kind = ColliderShape::Plane;
  d.halfExtents = glm::vec3(size.x * 0.5f, kThickness * 0.5f, size.y * 0.5f);
  d.offset = glm::vec3(0.0f, -kThickness * 0.5f, 0.0f);
  return d;
}

void PlaneCollider::describe(TypeBuilder<PlaneCollider>& t) { t.field("size", &PlaneCollider::size); }

}  // namespace hc
