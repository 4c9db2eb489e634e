#pragma once
// The gang mission's screen: the briefing holds the game still until Play; the boatsmen's deaths count
// its objectives, and a lost chase raises its failure flag.
#include "missions/MissionCanvas.h"

namespace hc {

class GangMissionCanvas : public MissionCanvas {
 public:
  void awake() override;
  void start() override;
  void update() override;
  void PlayMission() override;
  static void describe(TypeBuilder<GangMissionCanvas>& t);
};

}  // namespace hc
