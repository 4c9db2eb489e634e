#pragma once
// The aiming ray: cast straight ahead from its object at chest height every frame; an enemy that it
// touches is faced and sent "ShowTargetPointer", which lights the marker above the enemy's head.
// It casts in lateUpdate, after the enemies have hidden their markers in their update, so a marker that
// the ray is on shows in the frame in which it is drawn.
#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace hc {

class CastGunRay : public Component {
 public:
  void lateUpdate() override;
  static void describe(TypeBuilder<CastGunRay>&) {}

 private:
  RaycastHit hit;
};

}  // namespace hc
