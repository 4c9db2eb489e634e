#pragma once
// A box collider: `size` is the whole box in its object's own axes.
#include "platform/physics/Collider.h"

namespace hc {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  ColliderShapeDesc shapeDesc() const override;
  static void describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace hc
