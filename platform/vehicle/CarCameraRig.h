#pragma once
// The car camera rig: while its object is active it follows `playerCar` from behind, looking at it. The
// view comes from the car's CarCameraSettings while that is enabled, else from the rig's own values. A
// CameraBumper on the rig's object keeps the view out of walls (the followed car never blocks it).
// On becoming active, and whenever it is given another car, the rig jumps to its place at once; after that
// it eases towards it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class CarCameraRig : public Component {
 public:
  // --- designer-set
  ObjectHandle playerCar;  // the car followed (set by the get-in sequence)
  float distance = 6.0f;   // used while the car has no enabled CarCameraSettings
  float height = 2.5f;
  float damping = 5.0f;
  float lookHeight = 1.0f;  // the point looked at, above the car's origin

  // Where the rig wants to be for the current car and view, before any bumper.
  glm::vec3 wantedPosition() const;

  void onEnable() override;
  void lateUpdate() override;

  static void describe(TypeBuilder<CarCameraRig>& t);

 private:
  struct View {
    float distance, height, damping;
  };
  View view(const Object& car) const;

  ObjectHandle following_;  // the car the rig last placed itself behind
  bool snap_ = true;
};

}  // namespace hc
