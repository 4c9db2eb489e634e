#pragma once
// The manager of a mission scene: it counts the targets achieved and watches the failure flag that the
// mission's characters report to, shows the completed or the failed screen two seconds later, and records
// a finished mission in the chain. A finished mission pays the player: `reward` the first time, then
// `replayReward` each time it is won again, shown on the completed screen (`rewardText`, may be none).
#include "missions/contract/MissionStatics.h"
#include "platform/core/Component.h"

namespace hc {

class Text;

class MissionsManager : public Component {
 public:
  float totalTargets = 0.0f;
  bool isCleared = false;  // the finish has been scheduled
  ObjectHandle levelCompleted;
  ObjectHandle levelFailed;
  Handle<Text> reason;  // on the failed screen: what lost the mission
  float reward = 100.0f;
  float replayReward = 25.0f;
  Handle<Text> rewardText;

  void awake() override;
  void start() override;
  void update() override;
  void Restart();
  void BackToMain();
  static void describe(TypeBuilder<MissionsManager>& t);

 private:
  void Finish();
  void Failed();

  // The first failure of this mission: the one the failed screen names, however many follow it.
  MissionFailure lostTo_ = MissionFailure::Unnamed;
  bool lost_ = false;
};

}  // namespace hc
