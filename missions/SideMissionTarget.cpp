/*
 * Latches a delivery when either side of a contact is tagged Player or Car; reached() then holds
 * until reset is called.
 */
#include "missions/SideMissionTarget.h"

#include "missions/SideMission.h"
#include "platform/core/Engine.h"
#include "platform/physics/ContactSide.h"

namespace hc {

void SideMissionTarget::describe(TypeBuilder<SideMissionTarget>&) {}

void SideMissionTarget::onTriggerEnter(const Contact& c) {
  if (!taggedSide(c, "Player") && !taggedSide(c, "Car")) return;
  reached_ = true;
  engine().statics<SideMissionStatics>().isCleared = true;
}

}  // namespace hc
