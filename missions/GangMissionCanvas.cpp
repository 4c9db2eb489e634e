#include "missions/GangMissionCanvas.h"

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"

namespace hc {

void GangMissionCanvas::describe(TypeBuilder<GangMissionCanvas>&) {}

// A lost chase in another scene (the running man's) does not end this fight before it begins.
void GangMissionCanvas::awake() {
  auto& gang = engine().statics<GangMissionCanvasStatics>();
  gang.isFailed = false;
  gang.failure = MissionFailure::Unnamed;
}

void GangMissionCanvas::start() {
  hideControls();
  engine().setTimeScale(0.0f);
  engine().statics<GangMissionCanvasStatics>().achieved = 0;
}

void GangMissionCanvas::update() {
  auto& gang = engine().statics<GangMissionCanvasStatics>();
  checkCompletion(gang.achieved);
  if (gang.isFailed) {
    const MissionFailure why = gang.failure;
    gang.isFailed = false;
    gang.failure = MissionFailure::Unnamed;
    failBecause(why);
  }
}

void GangMissionCanvas::PlayMission() {
  MissionCanvas::PlayMission();
  engine().setTimeScale(1.0f);
}

}  // namespace hc
