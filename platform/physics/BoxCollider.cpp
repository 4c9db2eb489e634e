/*
 * Turns the collider's whole size into the half extents its shape description carries: 1 becomes
 * 0.5.
 */
#include "platform/physics/BoxCollider.h"

namespace hc {

ColliderShapeDesc BoxCollider::shapeDesc() const {
  ColliderShapeDesc d;
  d.kind = ColliderShape::Box;
  d.halfExtents = size * 0.5f;
  return d;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::size); }

}  // namespace hc
