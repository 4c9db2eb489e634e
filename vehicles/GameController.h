#pragma once
// The one object named and tagged "GameController": owns the shared in-car flag and switches between the
// driving controls and the on-foot (and combat) controls.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class GameController : public Component {
 public:
  // --- designer-set
  ObjectHandle MoxCanvas;      // carries the canvas of the driving controls
  ObjectHandle playerCCanvas;  // carries the canvas of the on-foot controls
  ObjectHandle combatCanvas;   // carries the canvas of the combat buttons; may be empty

  void awake() override;
  // Driving (true) or on foot (false): the canvases and the in-car flag follow.
  void EnterExitVehicle(bool onWheels);

  static bool isInCar(Engine& engine);
  static void describe(TypeBuilder<GameController>& t);

 private:
  void show(const ObjectHandle& holder, bool on);
};

}  // namespace hc
