#pragma once
// The mission counters that characters and pickups in the world report to. They belong to the mission
// managers of a mission scene; they live in the engine's statics so that a death in the city is still
// seen by the next mission manager that reads them.
namespace hc {

// MissionsManager's shared state: objectives achieved so far, and whether the running mission failed.
struct MissionsManagerStatics {
  float targetAchieved = 0.0f;
  bool isFailed = false;
};

// The gang mission's kill count and its failure flag.
struct GangMissionCanvasStatics {
  int achieved = 0;
  bool isFailed = false;
};

// The boat mission's count (nothing in the city writes it).
struct BoatMissionCanvasStatics {
  int achieved = 0;
};

}  // namespace hc
