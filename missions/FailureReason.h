#pragma once
// The sentence a failed screen shows for what lost the mission: one for each cause, no two alike.
#include <string_view>

#include "missions/contract/MissionStatics.h"

namespace hc {

constexpr std::string_view failureReason(MissionFailure why) {
  switch (why) {
    case MissionFailure::PlayerBeaten:
      return "You were beaten: your health ran out.";
    case MissionFailure::PasserbyKilled:
      return "A passer-by was killed. Keep the people in the street out of it.";
    case MissionFailure::HostageKilled:
      return "A hostage was killed.";
    case MissionFailure::HostageTimeUp:
      return "The hostage's time ran out before the gang was beaten.";
    case MissionFailure::RunnerGotAway:
      return "The running man got away: you fell too far behind.";
    case MissionFailure::ConeHit:
      return "You hit a traffic cone. Keep clear of the cones.";
    case MissionFailure::Unnamed:
      break;
  }
  return "The mission was lost.";
}

}  // namespace hc
