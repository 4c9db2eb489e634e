#pragma once
// The mission counters that characters and pickups in the world report to. They belong to the mission
// managers of a mission scene; they live in the engine's statics so that a death in the city is still
// seen by the next mission manager that reads them. The missions module registers them (their names are
// "MissionsManager.targetAchieved", ...); others include this header to count.
#include "platform/core/Statics.h"

namespace hc {

// MissionsManager's shared state: objectives achieved so far, and whether the running mission failed.
struct MissionsManagerStatics {
  float targetAchieved = 0.0f;
  bool isFailed = false;

  static void describe(StaticsBuilder<MissionsManagerStatics>& s) {
    s.field("targetAchieved", &MissionsManagerStatics::targetAchieved)
        .field("isFailed", &MissionsManagerStatics::isFailed);
  }
};

// The gang mission's kill count and its failure flag.
struct GangMissionCanvasStatics {
  int achieved = 0;
  bool isFailed = false;

  static void describe(StaticsBuilder<GangMissionCanvasStatics>& s) {
    s.field("achieved", &GangMissionCanvasStatics::achieved).field("isFailed", &GangMissionCanvasStatics::isFailed);
  }
};

// The boat mission's count (nothing in the city writes it).
struct BoatMissionCanvasStatics {
  int achieved = 0;

  static void describe(StaticsBuilder<BoatMissionCanvasStatics>& s) {
    s.field("achieved", &BoatMissionCanvasStatics::achieved);
  }
};

}  // namespace hc
