#pragma once
// The boat mission's screen: the gang screen without the pause and without a failure path.
#include "missions/MissionCanvas.h"

namespace hc {

class BoatMissionCanvas : public MissionCanvas {
 public:
  void start() override;
  void update() override;
  static void describe(TypeBuilder<BoatMissionCanvas>& t);
};

}  // namespace hc
