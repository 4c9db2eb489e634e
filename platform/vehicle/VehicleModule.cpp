#include "platform/vehicle/VehicleModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerVehicleComponents(ComponentRegistry& /*r*/) {}

}  // namespace hc
