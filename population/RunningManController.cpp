/*
 * Measures the straight-line gap between player and runner each frame, feeds it to the slider and
 * latches isFail once it is too wide, after which the slider stops moving.
 */
#include "population/RunningManController.h"

#include <glm/geometric.hpp>

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void RunningManController::describe(TypeBuilder<RunningManController>& t) {
  t.field("sl", &RunningManController::sl)
      .field("maxDistance", &RunningManController::maxDistance)
      .field("player", &RunningManController::player)
      .field("target", &RunningManController::target)
      .field("isFail", &RunningManController::isFail);
}

void RunningManController::update() {
  if (isFail) return;
  Object* runner = target.get();
  Object* p = player.get();
  // With either one gone there is no gap to measure, so the run cannot fail.
  if (!runner || !p) return;
  float d = glm::distance(p->transform().position(), runner->transform().position());
  if (Slider* s = sl.get()) s->setValue(d);
  log().debug(realText(d));  // every frame
  // A gap of exactly 30 still passes at the default limit.
  if (d > maxDistance) {
    isFail = true;
    // Both mission states are told before this object's own canvas is hidden.
    engine().statics<GangMissionCanvasStatics>().fail(MissionFailure::RunnerGotAway);
    engine().statics<MissionsManagerStatics>().fail(MissionFailure::RunnerGotAway);
    if (auto* canvas = object().get<Canvas>()) canvas->setShown(false);
  }
}

}  // namespace hc
