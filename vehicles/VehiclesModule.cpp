#include "vehicles/VehiclesModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "vehicles/CheckingRendering.h"
#include "vehicles/MiniMap.h"
#include "vehicles/MoxWheelCamera.h"
#include "vehicles/ObjectRotation.h"
#include "vehicles/SmoothCameraAdvanced.h"
#include "vehicles/StuntCanvas.h"
#include "vehicles/StuntCar.h"
#include "vehicles/UIWaypoint.h"
#include "vehicles/WaterCollider.h"
#include "vehicles/WaterFloat.h"

namespace hc {

void registerVehiclesComponents(ComponentRegistry& r) {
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

  StaticsRegistry::instance().add<SmoothCameraAdvancedStatics>("SmoothCameraAdvanced.instance",
                                                               &SmoothCameraAdvancedStatics::instance);
}

}  // namespace hc
