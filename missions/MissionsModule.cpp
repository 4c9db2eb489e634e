#include "missions/MissionsModule.h"

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerMissionsComponents(ComponentRegistry&) {
  // The counters that deaths and pickups anywhere in the game report to.
  auto& statics = StaticsRegistry::instance();
  statics.add<MissionsManagerStatics>("MissionsManager");
  statics.add<GangMissionCanvasStatics>("GangMissionCanvas");
  statics.add<BoatMissionCanvasStatics>("BoatMissionCanvas");
}

}  // namespace hc
