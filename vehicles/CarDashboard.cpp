/*
 * Each update goes from the rig to its car to that car's controller, and compares the readings
 * with the last ones shown. A missing link in that chain reads as 0 km/h with the engine off.
 */
#include "vehicles/CarDashboard.h"

#include <cmath>

#include "economy/contract/Cash.h"
#include "economy/contract/CashFormat.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/CarCameraRig.h"
#include "platform/vehicle/CarController.h"

namespace hc {

void CarDashboard::describe(TypeBuilder<CarDashboard>& t) {
  t.field("rig", &CarDashboard::rig)
      .field("speedText", &CarDashboard::speedText)
      .field("engineText", &CarDashboard::engineText)
      .field("cashText", &CarDashboard::cashText);
}

void CarDashboard::update() {
  CarCameraRig* r = rig.get();
  Object* car = r ? r->playerCar.get() : nullptr;
  CarController* cc = car ? car->get<CarController>() : nullptr;
  // Reversing shows as a positive speed: -42.6 gives 43.
  const int kmh = cc ? static_cast<int>(std::lround(std::abs(cc->speedKmh()))) : 0;
  const int engine = cc && cc->engineRunning() ? 1 : 0;
  // The shown value starts at -1, which no reading equals, so the first pass writes even a 0.
  if (Text* t = speedText.get(); t && kmh != shownKmh_) {
    t->text = std::to_string(kmh) + " km/h";
    shownKmh_ = kmh;
  }
  if (Text* t = engineText.get(); t && engine != shownEngine_) {
    t->text = engine ? "ENGINE ON" : "ENGINE OFF";
    shownEngine_ = engine;
  }
  const float held = cash(settings());
  // Cash may be 0, the starting value of shownCash_, so a separate flag forces the first write.
  if (Text* t = cashText.get(); t && (!cashShown_ || held != shownCash_)) {
    t->text = cashLine(held);
    shownCash_ = held;
    cashShown_ = true;
  }
}

}  // namespace hc
