/*
 * Turns contacts with objects tagged "Car" into a kinematic switch on the nearest rigid body at or
 * above the trigger's own object.
 */
#include "population/AICarFrontCollider.h"

#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {
bool isCar(const Contact& c) {
  Object* o = c.other.get();
  return o && o->compareTag("Car");
}
}  // namespace

void AICarFrontCollider::describe(TypeBuilder<AICarFrontCollider>&) {}

// Climbs from this object through its parents, since the body may sit on the car's root; null if
// none has one.
RigidBody* AICarFrontCollider::body() const {
  for (Object* o = &object(); o; o = o->transform().parent())
    if (auto* rb = o->get<RigidBody>()) return rb;
  return nullptr;
}

// Repeated while the contact lasts, so if one of two cars leaves, the other's next call makes the
// body kinematic again.
void AICarFrontCollider::onTriggerStay(const Contact& c) {
  if (!isCar(c)) return;
  if (RigidBody* rb = body()) rb->setKinematic(true);
}

void AICarFrontCollider::onTriggerExit(const Contact& c) {
  if (!isCar(c)) return;
  if (RigidBody* rb = body()) rb->setKinematic(false);
}

}  // namespace hc
