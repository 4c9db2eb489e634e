/*
 * Registers the mission components by name, then the counters and flags they share.
 * registerMissionsComponents fills the component registry it is handed, while the statics go into
 * the one StaticsRegistry instance, whichever registry was passed. Components such as
 * SideMissionTarget and TargetsLeft later reach those statics through the engine.
 */
#include "missions/MissionsModule.h"

#include "missions/BoatMissionCanvas.h"
#include "missions/GangMissionCanvas.h"
#include "missions/MissionCanvas.h"
#include "missions/MissionUnlocker.h"
#include "missions/Missions.h"
#include "missions/MissionsManager.h"
#include "missions/ObjectiveCanvas.h"
#include "missions/SSMC.h"
#include "missions/SideMission.h"
#include "missions/SideMissionCanvas.h"
#include "missions/SideMissionTarget.h"
#include "missions/TargetsLeft.h"
#include "missions/WorldMission.h"
#include "missions/WorldMissionReport.h"
#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Statics.h"

namespace hc {

void registerMissionsComponents(ComponentRegistry& r) {
  r.add<Missions>("Missions");
  r.add<MissionUnlocker>("MissionUnlocker");
  r.add<ObjectiveCanvas>("ObjectiveCanvas");
  r.add<MissionsManager>("MissionsManager");
  r.add<WorldMission>("WorldMission");
  r.add<WorldMissionReport>("WorldMissionReport");
  r.add<SideMission>("SideMission");
  r.add<SideMissionTarget>("SideMissionTarget");
  r.add<SideMissionCanvas>("SideMissionCanvas");
  r.add<SSMC>("SSMC");
  r.add<TargetsLeft>("TargetsLeft");
  // Abstract because it is only the base type that the next two entries name as their second
  // argument.
  r.addAbstract<MissionCanvas>("MissionCanvas");
  r.add<GangMissionCanvas, MissionCanvas>("GangMissionCanvas");
  r.add<BoatMissionCanvas, MissionCanvas>("BoatMissionCanvas");

  auto& statics = StaticsRegistry::instance();
  // The counters that deaths and pickups anywhere in the game report to.
  statics.add<MissionsManagerStatics>("MissionsManager");
  statics.add<GangMissionCanvasStatics>("GangMissionCanvas");
  statics.add<BoatMissionCanvasStatics>("BoatMissionCanvas");
  // ObjectiveCanvasStatics has no describe of its own, so each field is registered singly under
  // its full dotted name. The counter structs above are added under a prefix, and their describe
  // supplies the field names.
  statics.add<ObjectiveCanvasStatics>("ObjectiveCanvas.missionName", &ObjectiveCanvasStatics::missionName);
  statics.add<ObjectiveCanvasStatics>("ObjectiveCanvas.objective", &ObjectiveCanvasStatics::objective);
  statics.add<ObjectiveCanvasStatics>("ObjectiveCanvas.playerPos", &ObjectiveCanvasStatics::playerPos);
  statics.add<SideMissionStatics>("SideMission.isCleared", &SideMissionStatics::isCleared);
}

}  // namespace hc
