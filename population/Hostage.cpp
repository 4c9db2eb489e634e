/*
 * Polls the Ped on the same object and reports the failure once, because isDead is set first and
 * ends later updates early.
 */
#include "population/Hostage.h"

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "population/Ped.h"

namespace hc {

void Hostage::describe(TypeBuilder<Hostage>& t) { t.field("isDead", &Hostage::isDead); }

void Hostage::update() {
  if (isDead) return;
  const Ped* ped = object().get<Ped>();
  if (!ped || ped->life > 0.0f) return;
  isDead = true;
  engine().statics<MissionsManagerStatics>().fail(MissionFailure::HostageKilled);
}

}  // namespace hc
