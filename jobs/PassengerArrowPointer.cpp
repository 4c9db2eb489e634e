#include "jobs/PassengerArrowPointer.h"

#include "jobs/JobTags.h"
#include "jobs/Taxi.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

namespace {
Taxi* taxiAbove(Object& o) {
  for (Object* at = &o; at; at = at->transform().parent())
    if (Taxi* t = at->get<Taxi>()) return t;
  return nullptr;
}
}  // namespace

// After the car has moved this frame, so that the arrow turns from where it now is.
void PassengerArrowPointer::lateUpdate() {
  Object* target = scene().findWithTag(jobs::kPassengerTag);
  if (!target) {
    Taxi* taxi = taxiAbove(object());
    if (taxi && taxi->passanger) target = scene().findWithTag(jobs::kDestTag);
  }
  if (target) transform().lookAt(target->transform().position(), {0, 1, 0});
  if (const int on = target != nullptr; on != shown_) {
    jobs::showMeshes(object(), on);
    shown_ = on;
  }
}

}  // namespace hc
