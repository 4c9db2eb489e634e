/*
 * Restarts the scene when an object tagged "Player" enters the trigger, either at once or through
 * a routine that waits while the message shows.
 */
#include "vehicles/WaterCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace hc {

void WaterCollider::describe(TypeBuilder<WaterCollider>& t) {
  t.field("message", &WaterCollider::message).field("delay", &WaterCollider::delay);
}

void WaterCollider::start() {
  if (Object* m = message.get()) m->setActive(false);
}

void WaterCollider::onTriggerEnter(const Contact& c) {
  Object* o = c.other.get();
  if (!o || !o->compareTag("Player") || falling_) return;
  // Nothing here clears this flag, so further contacts during the wait cannot start a second
  // restart.
  falling_ = true;
  Object* m = message.get();
  if (!m || delay <= 0) {
    engine().reloadScene();
    return;
  }
  m->setActive(true);
  startRoutine(restartSoon());
}

Routine WaterCollider::restartSoon() {
  co_await wait(delay);
  engine().reloadScene();
}

}  // namespace hc
