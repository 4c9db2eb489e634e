#include "jobs/PassengerTracker.h"

#include "jobs/JobTags.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace hc {

void PassengerTracker::describe(TypeBuilder<PassengerTracker>&) {}

// After the frame's movement, so that the marker sits over where the passenger walked to.
void PassengerTracker::lateUpdate() {
  if (Object* now = scene().findWithTag(jobs::kPassengerTag)) p = now->handle();
  auto* sprite = object().get<SpriteRenderer>();
  Object* target = p.get();
  if (sprite) sprite->visible = target != nullptr;
  if (target) transform().setPosition(target->transform().position() + glm::vec3(0, kHeight, 0));
}

}  // namespace hc
