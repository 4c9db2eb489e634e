/*
 * Checks the enemies and the player each frame and passes the outcome to a WorldMission, a win
 * through its isCleared flag and a loss through MissionFailed.
 */
#include "missions/WorldMissionReport.h"

#include "missions/WorldMission.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void WorldMissionReport::describe(TypeBuilder<WorldMissionReport>& t) {
  t.field("mission", &WorldMissionReport::mission)
      .field("enemies", &WorldMissionReport::enemies)
      .field("player", &WorldMissionReport::player);
}

void WorldMissionReport::start() {
  if (!player.get())
    if (Object* p = scene().findWithTag("Player")) player = p->handle();
  // Without this, a scene that had no player at the start would count as a lost fight.
  hadPlayer_ = player.get() != nullptr;
}

void WorldMissionReport::update() {
  WorldMission* m = mission.get();
  // An empty list would otherwise read as all enemies gone.
  if (!m || enemies.empty()) return;
  // Enemies still switched off count as left but not as fighting: with three of those, neither
  // outcome is reported.
  bool anyLeft = false, anyFighting = false;
  for (const auto& h : enemies)
    if (Object* e = h.get()) {
      anyLeft = true;
      anyFighting = anyFighting || e->activeInHierarchy();
    }
  if (!anyLeft && !cleared_) {
    cleared_ = true;
    m->isCleared = true;
  }
  // The player's body is removed a second after his death.
  if (anyFighting && !failed_ && hadPlayer_ && !player.get()) {
    failed_ = true;
    m->MissionFailed();
  }
}

}  // namespace hc
