#include "vehicles/VehiclesModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "vehicles/AIPlayerCar.h"
#include "vehicles/CarDashboard.h"
#include "vehicles/EnterExitCanvas.h"
#include "vehicles/GameController.h"
#include "vehicles/MoxEnterExitCamera.h"
#include "vehicles/MoxEnterExitCar.h"
#include "vehicles/contract/VehicleStatics.h"

namespace hc {

void registerVehiclesComponents(ComponentRegistry& r) {
  // Entering and leaving cars.
  r.add<GameController>("GameController");
  r.add<MoxEnterExitCamera>("MoxEnterExitCamera");
  r.add<EnterExitCanvas>("EnterExitCanvas");
  r.add<MoxEnterExitCar>("MoxEnterExitCar");
  r.add<AIPlayerCar>("AIPlayerCar");
  r.add<CarDashboard>("CarDashboard");

  StaticsRegistry::instance().add<GameControllerStatics>("GameController.isInCar", &GameControllerStatics::isInCar);
}

}  // namespace hc
