#pragma once
// A car's own view for the car camera rig: how far behind, how high, how quickly the camera follows.
// The rig honours it while it is enabled; a disabled one leaves the rig with its own values.
#include "platform/core/Component.h"

namespace hc {

class CarCameraSettings : public Component {
 public:
  float distance = 6.0f;  // behind the car, units
  float height = 2.5f;    // above the car, units
  float damping = 5.0f;   // how quickly the camera closes on its place, per second

  static void describe(TypeBuilder<CarCameraSettings>& t);
};

}  // namespace hc
