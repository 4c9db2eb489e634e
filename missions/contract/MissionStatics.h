#pragma once
// The mission counters that characters and pickups in the world report to. They belong to the mission
// managers of a mission scene; they live in the engine's statics so that a death in the city is still
// seen by the next mission manager that reads them. The missions module registers them (their names are
// "MissionsManager.targetAchieved", ...); others include this header to count.
#include <cstdint>

#include "platform/core/Statics.h"

namespace hc {

// What lost a mission. The component that fails it names the cause, and the failed screen tells the
// player in a sentence of its own (the console reads the cause as its number).
enum class MissionFailure : uint8_t {
  Unnamed,         // raised by hand, with no cause
  PlayerBeaten,    // the player's life ran out
  PasserbyKilled,  // someone who was no part of the fight died
  HostageKilled,
  HostageTimeUp,  // the timed hostage's clock ran out with the gang still standing
  RunnerGotAway,  // the running man left the player too far behind
  ConeHit,        // the stunt car touched a traffic cone
};
inline constexpr int kMissionFailures = static_cast<int>(MissionFailure::ConeHit) + 1;

// MissionsManager's shared state: objectives achieved so far, whether the running mission failed, and why
// (the first cause raised since the manager last read the flag).
struct MissionsManagerStatics {
  float targetAchieved = 0.0f;
  bool isFailed = false;
  MissionFailure failure = MissionFailure::Unnamed;

  void fail(MissionFailure why) {
    if (!isFailed) failure = why;
    isFailed = true;
  }

  static void describe(StaticsBuilder<MissionsManagerStatics>& s) {
    s.field("targetAchieved", &MissionsManagerStatics::targetAchieved)
        .field("isFailed", &MissionsManagerStatics::isFailed)
        .field("failure", &MissionsManagerStatics::failure);
  }
};

// The gang mission's kill count and its failure flag, with its cause.
struct GangMissionCanvasStatics {
  int achieved = 0;
  bool isFailed = false;
  MissionFailure failure = MissionFailure::Unnamed;

  void fail(MissionFailure why) {
    if (!isFailed) failure = why;
    isFailed = true;
  }

  static void describe(StaticsBuilder<GangMissionCanvasStatics>& s) {
    s.field("achieved", &GangMissionCanvasStatics::achieved)
        .field("isFailed", &GangMissionCanvasStatics::isFailed)
        .field("failure", &GangMissionCanvasStatics::failure);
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
