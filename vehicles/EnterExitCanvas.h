#pragma once
// On the canvas of the enter/exit button: gets the player in (through the player's MoxEnterExitCamera)
// or out (through the MoxEnterExitCar of the car the car camera rig follows). The object also carries the
// button's click.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class CarCameraRig;

class EnterExitCanvas : public Component {
 public:
  Handle<CarCameraRig> cCam;  // designer-set: the car camera rig

  // The button's operation.
  void EEVehicle();

  static void describe(TypeBuilder<EnterExitCanvas>& t);
};

}  // namespace hc
