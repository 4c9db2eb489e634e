/*
 * Describes the sphere by its radius, with half extents that give the cube enclosing it.
 */
#include "platform/physics/SphereCollider.h"

namespace hc {

ColliderShapeDesc SphereCollider::shapeDesc() const {
  ColliderShapeDesc d;
  d.kind = ColliderShape::Sphere;
  d.radius = radius;
  d.halfExtents = glm::vec3(radius);
  return d;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) { t.field("radius", &SphereCollider::radius); }

}  // namespace hc
