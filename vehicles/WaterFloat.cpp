#include "vehicles/WaterFloat.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {
bool isWater(const Contact& c) {
  Object* o = c.other.get();
  return o && o->compareTag("Water");
}
}  // namespace

void WaterFloat::describe(TypeBuilder<WaterFloat>& t) {
  t.field("UpwardForce", &WaterFloat::UpwardForce).field("isInWater", &WaterFloat::isInWater);
}

void WaterFloat::onTriggerEnter(const Contact& c) {
  if (!isWater(c)) return;
  isInWater = true;
  if (auto* rb = object().get<RigidBody>()) rb->setDrag(kWaterDrag);
}

// Overlapping volumes are not counted: leaving any one of them ends the float.
void WaterFloat::onTriggerExit(const Contact& c) {
  if (!isWater(c)) return;
  isInWater = false;
  if (auto* rb = object().get<RigidBody>()) rb->setDrag(kAirDrag);
}

void WaterFloat::fixedUpdate() {
  if (!isInWater) return;
  auto* rb = object().get<RigidBody>();
  if (!rb) return;
  // The body's world up, scaled, read in the body's own axes: straight up for a level boat, and following
  // the hull's axes as it tilts.
  glm::vec3 force = transform().up() * UpwardForce;
  rb->addRelativeForce(force, ForceMode::Acceleration);
  log().info("Upward force: " + vec3LogText(force) + " @" + realText(static_cast<float>(time())));
}

}  // namespace hc
