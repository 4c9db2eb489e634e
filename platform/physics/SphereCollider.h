#pragma once
// A sphere collider. Under a non-uniform scale the radius follows the largest axis.
#include "platform/physics/Collider.h"

namespace hc {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShapeDesc shapeDesc() const override;
  static void describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace hc
