#pragma once
// An upright capsule collider (along the object's y axis); `height` is the whole height, caps included.
#include "platform/physics/Collider.h"

namespace hc {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  ColliderShapeDesc shapeDesc() const override;
  static void describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace hc
