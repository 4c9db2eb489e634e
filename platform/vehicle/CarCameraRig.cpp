/*
 * Places the camera behind the followed car once per lateUpdate(): view() picks the numbers,
 * wantedPosition() turns them into a place, a bumper may correct it, and the rig jumps or eases
 * there before turning to the car. `snap_` asks for the jump and is cleared once it is made.
 */
#include "platform/vehicle/CarCameraRig.h"

#include <cmath>

#include "platform/camerakit/CameraBumper.h"
#include "platform/core/Object.h"
#include "platform/vehicle/CarCameraSettings.h"

namespace hc {

CarCameraRig::View CarCameraRig::view(const Object& car) const {
  if (auto* s = car.get<CarCameraSettings>(); s && s->enabled()) return {s->distance, s->height, s->damping};
  return {distance, height, damping};
}

glm::vec3 CarCameraRig::wantedPosition() const {
  Object* car = playerCar.get();
  if (!car) return transform().position();
  View v = view(*car);
  const Transform& t = car->transform();
  // Behind the car's heading on the ground plane, so that a car on its nose or side does not spin the view.
  glm::vec3 back = -t.forward();
  back.y = 0.0f;
  float len = glm::length(back);
  // A car pointing straight up or down has no heading on the ground, and dividing by its near-zero
  // length would break the position, so a fixed direction stands in.
  back = len > 1e-4f ? back / len : glm::vec3(0, 0, -1);
  return t.position() + back * v.distance + glm::vec3(0, v.height, 0);
}

void CarCameraRig::onEnable() { snap_ = true; }

void CarCameraRig::lateUpdate() {
  Object* car = playerCar.get();
  if (!car) return;
  auto* bumper = object().get<CameraBumper>();
  if (!(following_ == playerCar)) {
    if (bumper) {
      // The old car may be destroyed by now, hence the lookup through its handle.
      if (Object* old = following_.get()) bumper->unignore(*old);
      bumper->ignore(*car);
    }
    following_ = playerCar;
    snap_ = true;
  }
  View v = view(*car);
  Transform& me = transform();
  glm::vec3 wanted = wantedPosition();
  const float step = dt();
  if (bumper) wanted = bumper->UpdatePosition(*car, object(), wanted, snap_ ? 1.0f : step * v.damping);
  if (snap_) {
    me.setPosition(wanted);
    snap_ = false;
  } else {
    // The exponential makes easing independent of frame rate: with damping 5 and a 0.02 s step, k
    // is about 0.095, and two half steps cover the same share.
    float k = 1.0f - std::exp(-std::max(0.0f, v.damping) * step);
    me.setPosition(me.position() + (wanted - me.position()) * k);
  }
  glm::vec3 look = car->transform().position() + glm::vec3(0, lookHeight, 0);
  if (glm::length(look - me.position()) > 1e-4f) me.lookAt(look);
}

void CarCameraRig::describe(TypeBuilder<CarCameraRig>& t) {
  t.field("playerCar", &CarCameraRig::playerCar).field("distance", &CarCameraRig::distance);
  t.field("height", &CarCameraRig::height).field("damping", &CarCameraRig::damping);
  t.field("lookHeight", &CarCameraRig::lookHeight);
  t.single();
}

}  // namespace hc
