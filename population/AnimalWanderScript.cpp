#include "population/AnimalWanderScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/CharacterController.h"
#include "population/Steering.h"

namespace hc {

namespace {
// Euler angles read back from a rotation land in [0, 360); a pure turn about y can come back with x or z
// a hair under 360 instead of 0, which must not count as a tilt of nearly a full turn.
float tidyAngle(float a) { return a > 359.999f ? 0.0f : a; }
}  // namespace

void AnimalWanderScript::describe(TypeBuilder<AnimalWanderScript>& t) {
  t.field("speed", &AnimalWanderScript::speed)
      .field("directionChangeInterval", &AnimalWanderScript::directionChangeInterval)
      .field("maxHeadingChange", &AnimalWanderScript::maxHeadingChange)
      .field("heading", &AnimalWanderScript::heading)
      .field("targetRotation", &AnimalWanderScript::targetRotation);
  t.op("NewHeadingRoutine", &AnimalWanderScript::NewHeadingRoutine);
}

void AnimalWanderScript::awake() {
  auto* c = object().get<CharacterController>();
  controller = c ? c->handleAs<CharacterController>() : Handle<CharacterController>();
  heading = static_cast<float>(random().range(0, 360));
  transform().setEulerAngles({0.0f, heading, 0.0f});
  startRoutine(NewHeading());
}

Routine AnimalWanderScript::NewHeading() {
  for (;;) {
    NewHeadingRoutine();
    co_await wait(directionChangeInterval);
  }
}

void AnimalWanderScript::NewHeadingRoutine() {
  float floor = std::clamp(heading - maxHeadingChange, 0.0f, 360.0f);
  float ceil = std::clamp(heading + maxHeadingChange, 0.0f, 360.0f);
  heading = random().range(floor, ceil);
  targetRotation = {0.0f, heading, 0.0f};
}

void AnimalWanderScript::update() {
  Transform& t = transform();
  glm::vec3 e = t.eulerAngles();
  e = {tidyAngle(e.x), tidyAngle(e.y), tidyAngle(e.z)};
  t.setEulerAngles(steering::slerpVector(e, targetRotation, dt() * directionChangeInterval));
  if (CharacterController* c = controller.get()) c->SimpleMove(t.forward() * speed);
}

}  // namespace hc
