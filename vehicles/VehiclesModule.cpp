/*
 * Enters the vehicle components, and two pieces of shared state, into the engine's registries
 * under string names. Components go into the registry that the caller passes in, while the statics
 * go into the one reached through StaticsRegistry::instance(), whichever component registry is
 * given.
 */
#include "vehicles/VehiclesModule.h"

#include "jobs/contract/JobCar.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "vehicles/AIPlayerCar.h"
#include "vehicles/CarDashboard.h"
#include "vehicles/CheckingRendering.h"
#include "vehicles/EnterExitCanvas.h"
#include "vehicles/GameController.h"
#include "vehicles/MiniMap.h"
#include "vehicles/MoxEnterExitCamera.h"
#include "vehicles/MoxEnterExitCar.h"
#include "vehicles/MoxWheelCamera.h"
#include "vehicles/ObjectRotation.h"
#include "vehicles/PlayerReach.h"
#include "vehicles/SmoothCameraAdvanced.h"
#include "vehicles/StuntCanvas.h"
#include "vehicles/StuntCar.h"
#include "vehicles/UIWaypoint.h"
#include "vehicles/WaterCollider.h"
#include "vehicles/WaterFloat.h"
#include "vehicles/contract/VehicleStatics.h"

namespace hc {

// Each component added here is registered under its own class name, but the string is a separate
// literal: renaming a class does not change it, and code that looks a type up by name depends on
// the string.
void registerVehiclesComponents(ComponentRegistry& r) {
  registerJobCar(r);  // getting into a job car starts its job
  // Entering and leaving cars.
  r.add<GameController>("GameController");
  r.add<MoxEnterExitCamera>("MoxEnterExitCamera");
  r.add<EnterExitCanvas>("EnterExitCanvas");
  r.add<MoxEnterExitCar>("MoxEnterExitCar");
  r.add<AIPlayerCar>("AIPlayerCar");
  r.add<CarDashboard>("CarDashboard");
  r.add<PlayerReach>("PlayerReach");
  StaticsRegistry::instance().add<GameControllerStatics>("GameController.isInCar", &GameControllerStatics::isInCar);
  // The follow camera.
  r.add<SmoothCameraAdvanced>("SmoothCameraAdvanced");
  // Water and boats.
  r.add<WaterFloat>("WaterFloat");
  r.add<WaterCollider>("WaterCollider");
  // The minimap and small scene pieces.
  r.add<MiniMap>("MiniMap");
  r.add<CheckingRendering>("CheckingRendering");
  r.add<ObjectRotation>("ObjectRotation");
  r.add<UIWaypoint>("UIWaypoint");
  r.add<MoxWheelCamera>("MoxWheelCamera");
  // Stunt runs.
  r.add<StuntCar>("StuntCar");
  r.add<StuntCanvas>("StuntCanvas");

  // The entry pairs a dotted name with a pointer to the member, so the type, the member and the
  // string must be changed together. The value is a handle to the live camera, not the camera
  // itself.
  StaticsRegistry::instance().add<SmoothCameraAdvancedStatics>("SmoothCameraAdvanced.instance",
                                                               &SmoothCameraAdvancedStatics::instance);
}

}  // namespace hc
