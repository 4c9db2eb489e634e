#pragma once
// On every car the player can drive: the get-in and get-out sequences. Getting in switches to the
// driving canvases, seats the driver figure, opens the doors, hands the car to the player's keys and
// the car camera rig, and starts the engine; getting out puts the player back at "GetOutPosition".
// For one second after getting in, requests to get out are ignored.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class Animator;
class GameController;

class MoxEnterExitCar : public Component {
 public:
  // --- designer-set
  ObjectHandle mainCamera;      // the car camera rig ("MoxMainCamera"): camera, listener, CarCameraRig
  ObjectHandle vehicle;         // the car body: CarController, CarCameraSettings, this component
  ObjectHandle player;          // the player character
  ObjectHandle playerCamera;    // the on-foot camera
  ObjectHandle getOutPosition;  // where the player and the on-foot camera are put on leaving
  ObjectHandle driver;          // the figure that sits in the car while the player drives

  void awake() override;
  void update() override;

  // Named message "Action": the get-in routine.
  void Action();
  // The button's way out: leaves the car if the player is in it and the lock is off.
  void UIGetOut();
  void GetIn();
  void GetOut();

  bool isOpened() const { return opened; }
  bool isLocked() const { return temp; }

  static void describe(TypeBuilder<MoxEnterExitCar>& t);

 private:
  Routine GetInRoutine();
  GameController* controller();
  void callJobs(Object& car);

  bool opened = false;    // the player is in this car
  float waitTime = 1.0f;  // seconds after getting in during which the player cannot get out
  bool temp = false;      // the lock that waitTime holds
  Handle<Animator> anim;  // the car's own doors
  Handle<GameController> gc;
};

}  // namespace hc
