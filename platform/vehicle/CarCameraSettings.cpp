/*
 * Exposes a car's three view values by name; CarCameraRig reads and applies them.
 */
#include "platform/vehicle/CarCameraSettings.h"

namespace hc {

void CarCameraSettings::describe(TypeBuilder<CarCameraSettings>& t) {
  t.field("distance", &CarCameraSettings::distance).field("height", &CarCameraSettings::height);
  t.field("damping", &CarCameraSettings::damping);
  t.single();
}

}  // namespace hc
