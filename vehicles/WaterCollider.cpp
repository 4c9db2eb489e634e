/*
 * Tests only the contact's `other` object for the Player tag before reloading the scene.
 */
#include "vehicles/WaterCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace hc {

void WaterCollider::onTriggerEnter(const Contact& c) {
  Object* o = c.other.get();
  if (o && o->compareTag("Player")) engine().reloadScene();
}

}  // namespace hc
