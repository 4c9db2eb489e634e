/*
 * Watches the life of the Ped on the same object each frame and reports its end to the gang
 * mission's screen.
 */
#include "population/Boatsman.h"

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "population/Ped.h"

namespace hc {

void Boatsman::describe(TypeBuilder<Boatsman>& t) { t.field("isDead", &Boatsman::isDead); }

void Boatsman::update() {
  if (isDead) return;
  const Ped* ped = object().get<Ped>();
  if (!ped || ped->life > 0.0f) return;
  // Latches the death, so later frames return early and it counts once.
  isDead = true;
  engine().statics<GangMissionCanvasStatics>().achieved += 1;
}

}  // namespace hc
