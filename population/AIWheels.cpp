#include "population/AIWheels.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

namespace hc {

void AIWheels::describe(TypeBuilder<AIWheels>& t) { t.field("wheels", &AIWheels::wheels); }

void AIWheels::start() {
  RigidBody* rb = object().get<RigidBody>();
  body_ = rb ? rb->handleAs<RigidBody>() : Handle<RigidBody>();
}

void AIWheels::update() {
  RigidBody* rb = body_.get();
  if (!rb) return;
  // Per frame on purpose: the wheels are a look, not a measure of distance.
  const float degrees = kDegreesPerSpeed * rb->speed();
  if (degrees == 0.0f) return;
  // One turn about the wheels' own axle for all of them.
  const glm::quat spin = glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
  for (const ObjectHandle& h : wheels)
    if (Object* w = h.get()) w->transform().setLocalRotation(w->transform().localRotation() * spin);
}

}  // namespace hc
