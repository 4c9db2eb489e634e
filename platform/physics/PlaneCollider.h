#pragma once
// A flat ground collider: `size` (x by z, in its object's axes) of a plane whose top face lies at the
// object's origin. It is a slab 1 unit thick below the surface, so that fast bodies do not pass through.
#include <glm/vec2.hpp>

#include "platform/physics/Collider.h"

namespace hc {

class PlaneCollider : public Collider {
 public:
  glm::vec2 size{10.0f, 10.0f};
  static constexpr float kThickness = 1.0f;
  ColliderShapeDesc shapeDesc() const override;
  static void describe(TypeBuilder<PlaneCollider>& t);
};

}  // namespace hc
