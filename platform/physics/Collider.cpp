/*
 * Passes a collider's enabling and disabling on to its scene's PhysicsWorld, and does nothing when
 * the scene has none.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hc {

// Starts at the collider's own object and climbs its parents; a body that is not in the world is
// passed over and the climb goes on.
RigidBody* Collider::attachedRigidbody() const {
  for (Object* o = &object(); o; o = o->transform().parent())
    if (auto* rb = o->get<RigidBody>(); rb && rb->inWorld()) return rb;
  return nullptr;
}

void Collider::refresh() {
  if (!isActiveAndEnabled()) return;
  if (auto* w = scene().system<PhysicsWorld>()) {
    w->colliderDisabled(*this);
    w->colliderEnabled(*this);
  }
}

void Collider::onEnable() {
  if (auto* w = scene().system<PhysicsWorld>()) w->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (auto* w = scene().system<PhysicsWorld>()) w->colliderDisabled(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
  t.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
}

}  // namespace hc
