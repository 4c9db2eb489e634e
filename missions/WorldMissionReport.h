#pragma once
// The city's wiring of a world mission's end: when the last of its enemies is down and gone it raises
// the mission's isCleared, and when the player dies while the fight is on it calls MissionFailed.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class WorldMission;

class WorldMissionReport : public Component {
 public:
  Handle<WorldMission> mission;
  std::vector<ObjectHandle> enemies;  // removed from the scene once dead
  ObjectHandle player;                // the object tagged "Player" when left empty

  void start() override;
  void update() override;
  static void describe(TypeBuilder<WorldMissionReport>& t);

 private:
  bool cleared_ = false;
  bool failed_ = false;
  bool hadPlayer_ = false;
};

}  // namespace hc
