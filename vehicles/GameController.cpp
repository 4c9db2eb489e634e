/*
 * Keeps the in-car flag in the engine's statics, so that isInCar needs only an engine and no
 * controller object. Waking resets the flag and the input mode to on foot. After that
 * EnterExitVehicle changes canvases, flag and input mode together, which keeps them in agreement.
 */
#include "vehicles/GameController.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"
#include "vehicles/contract/VehicleStatics.h"

namespace hc {

void GameController::describe(TypeBuilder<GameController>& t) {
  t.field("MoxCanvas", &GameController::MoxCanvas)
      .field("playerCCanvas", &GameController::playerCCanvas)
      .field("combatCanvas", &GameController::combatCanvas);
  t.op("EnterExitVehicle", &GameController::EnterExitVehicle);
}

bool GameController::isInCar(Engine& engine) { return engine.statics<GameControllerStatics>().isInCar; }

void GameController::awake() {
  engine().statics<GameControllerStatics>().isInCar = false;
  input().setDriving(false);
  show(MoxCanvas, false);
}

// A holder that is empty or carries no canvas is passed over.
void GameController::show(const ObjectHandle& holder, bool on) {
  if (Object* o = holder.get())
    if (auto* canvas = o->get<Canvas>()) canvas->setShown(on);
}

void GameController::EnterExitVehicle(bool onWheels) {
  show(MoxCanvas, onWheels);
  show(playerCCanvas, !onWheels);
  if (combatCanvas.get()) show(combatCanvas, !onWheels);
  engine().statics<GameControllerStatics>().isInCar = onWheels;
  input().setDriving(onWheels);  // the touch controls: pedals and steering, or the walking pad
}

}  // namespace hc
