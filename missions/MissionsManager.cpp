#include "missions/MissionsManager.h"

#include <cstdint>
#include <limits>

#include "economy/contract/Cash.h"
#include "economy/contract/CashFormat.h"
#include "missions/FailureReason.h"
#include "missions/MissionCalls.h"
#include "missions/contract/MissionProgress.h"
#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/ui/Widgets.h"

namespace hc {

namespace {
constexpr double kResultDelay = 2.0;
}

void MissionsManager::describe(TypeBuilder<MissionsManager>& t) {
  t.field("totalTargets", &MissionsManager::totalTargets)
      .field("isCleared", &MissionsManager::isCleared)
      .field("levelCompleted", &MissionsManager::levelCompleted)
      .field("levelFailed", &MissionsManager::levelFailed)
      .field("reason", &MissionsManager::reason)
      .field("reward", &MissionsManager::reward)
      .field("replayReward", &MissionsManager::replayReward)
      .field("rewardText", &MissionsManager::rewardText);
  t.op("Restart", &MissionsManager::Restart).op("BackToMain", &MissionsManager::BackToMain);
  // Run only when scheduled by name.
  t.op("Finish", &MissionsManager::Finish).op("Failed", &MissionsManager::Failed);
}

void MissionsManager::awake() {
  // A mission is lost only for what happens in it: a passer-by killed in the city before the marker, or an
  // earlier mission's failure nobody read, is forgotten as the mission scene comes up.
  auto& counters = engine().statics<MissionsManagerStatics>();
  counters.isFailed = false;
  counters.failure = MissionFailure::Unnamed;
}

void MissionsManager::start() {
  // The count starts afresh with each mission.
  engine().statics<MissionsManagerStatics>().targetAchieved = 0.0f;
  if (Object* o = levelCompleted.get()) o->setActive(false);
  if (Object* o = levelFailed.get()) o->setActive(false);
}

void MissionsManager::update() {
  auto& counters = engine().statics<MissionsManagerStatics>();
  // Exactly the total: a count that jumps past it never finishes the mission.
  if (!isCleared && counters.targetAchieved == totalTargets) {
    isCleared = true;
    invoke("Finish", kResultDelay);
  }
  if (counters.isFailed) {
    if (!lost_) lostTo_ = counters.failure;
    lost_ = true;
    counters.isFailed = false;
    counters.failure = MissionFailure::Unnamed;
    invoke("Failed", kResultDelay);
  }
}

void MissionsManager::Finish() {
  requestInterstitial(*this);
  // The first win of a mission pays in full, a replay less; the scene's own key says which this is.
  const bool replay = settings().getInt(scene().name()) == 1;
  const float paid = replay ? replayReward : reward;
  addCash(settings(), paid);
  if (Text* t = rewardText.get())
    t->text = "Reward: " + generalNumber(paid) + " cash" + (replay ? " (played before)" : "");
  if (Object* o = levelCompleted.get()) o->setActive(true);
  // Progress is kept even when the scene has no completed screen to show.
  settings().setInt(scene().name(), 1);
  // The chain moves on by one and stops at the last index a stored int holds (a hand-edited file may hold
  // it already): past it the count would turn negative and hide every marker.
  const int32_t current = kCurrentMission.get(settings());
  kCurrentMission.set(settings(), current < std::numeric_limits<int32_t>::max() ? current + 1 : current);
}

void MissionsManager::Failed() {
  requestInterstitial(*this);
  if (Text* t = reason.get()) t->text = failureReason(lostTo_);
  if (Object* o = levelFailed.get()) o->setActive(true);
}

void MissionsManager::Restart() { engine().reloadScene(); }

void MissionsManager::BackToMain() { engine().loadScene("Main"); }

}  // namespace hc
