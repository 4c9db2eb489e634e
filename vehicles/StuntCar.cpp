#include "vehicles/StuntCar.h"

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/ContactSide.h"

namespace hc {

void StuntCar::onTriggerEnter(const Contact& c) {
  Object* gate = taggedSide(c, "StuntTarget");
  // A car of several colliders can meet the same gate twice before it is gone at the end of the frame.
  if (!gate || gate->destroying()) return;
  scene().destroy(*gate);
  engine().statics<MissionsManagerStatics>().targetAchieved += 1.0f;
}

void StuntCar::onCollisionEnter(const Contact& c) {
  Object* cone = taggedSide(c, "TrafficCone");
  if (!cone) return;
  engine().spawn("Spark", cone->transform().position());
  startRoutine(failLater());
}

Routine StuntCar::failLater() {
  co_await wait(kFailDelay);
  engine().statics<MissionsManagerStatics>().fail(MissionFailure::ConeHit);
}

}  // namespace hc
