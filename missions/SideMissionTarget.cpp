/*
 * Raises the shared side-mission flag on contact, for SideMission to find in its update; entering
 * again changes nothing.
 */
#include "missions/SideMissionTarget.h"

#include "missions/MissionCalls.h"
#include "missions/SideMission.h"
#include "platform/core/Engine.h"

namespace hc {

void SideMissionTarget::describe(TypeBuilder<SideMissionTarget>&) {}

void SideMissionTarget::onTriggerEnter(const Contact& c) {
  if (touchedBy(c, "Player") || touchedBy(c, "Car")) engine().statics<SideMissionStatics>().isCleared = true;
}

}  // namespace hc
