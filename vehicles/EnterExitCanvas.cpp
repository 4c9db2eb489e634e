/*
 * One button serves both directions, and the shared in-car flag decides which, not the rig's
 * having a car. The click plays before that choice, so it sounds even when no one gets in or out.
 */
#include "vehicles/EnterExitCanvas.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/CarCameraRig.h"
#include "vehicles/GameController.h"
#include "vehicles/MoxEnterExitCamera.h"
#include "vehicles/MoxEnterExitCar.h"

namespace hc {

void EnterExitCanvas::describe(TypeBuilder<EnterExitCanvas>& t) {
  t.field("cCam", &EnterExitCanvas::cCam);
  t.op("EEVehicle", &EnterExitCanvas::EEVehicle);
}

void EnterExitCanvas::EEVehicle() {
  if (auto* click = object().get<AudioSource>()) click->Play();
  if (!GameController::isInCar(engine())) {
    if (Object* p = scene().findWithTag("Player"))
      if (auto* cam = p->get<MoxEnterExitCamera>()) cam->UIGetIn();
    return;
  }
  // Any missing link, from the rig to the car's component, ends the press without effect.
  if (CarCameraRig* rig = cCam.get())
    if (Object* car = rig->playerCar.get())
      if (auto* ee = car->get<MoxEnterExitCar>()) ee->UIGetOut();
}

}  // namespace hc
