/*
 * Adds the drivable car, its follow camera and the per-car view settings to the registry it is
 * given, in one call.
 */
#include "platform/vehicle/VehicleModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/vehicle/CarCameraRig.h"
#include "platform/vehicle/CarCameraSettings.h"
#include "platform/vehicle/CarController.h"

namespace hc {

void registerVehicleComponents(ComponentRegistry& r) {
  r.add<CarController>("CarController");
  r.add<CarCameraRig>("CarCameraRig");
  r.add<CarCameraSettings>("CarCameraSettings");
}

}  // namespace hc
