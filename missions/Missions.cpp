#include "missions/Missions.h"

#include "missions/MissionCalls.h"
#include "missions/ObjectiveCanvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/physics/ContactSide.h"

namespace hc {

void Missions::describe(TypeBuilder<Missions>& t) {
  t.field("objObj", &Missions::objObj).field("OCanvas", &Missions::OCanvas);
}

void Missions::start() {
  if (Object* screen = OCanvas.get()) screen->setActive(false);
  // A finished mission is only told in the log.
  if (settings().getInt(object().name()) == 1) log().info(object().name() + "1");
}

void Missions::onTriggerEnter(const Contact& c) {
  Object* player = taggedSide(c, "Player");
  if (!player || !visitors_.begins(*player)) return;
  auto& shown = engine().statics<ObjectiveCanvasStatics>();
  shown.playerPos = transform().position();
  Object* screen = OCanvas.get();
  if (!screen) return;
  screen->setActive(true);
  engine().setTimeScale(0.0f);
  shown.missionName = object().name();
  Object* objective = objObj.get();
  if (!objective) return;
  shown.objective = objective->name();
  log().info(shown.missionName);
}

void Missions::onTriggerExit(const Contact& c) {
  if (Object* player = taggedSide(c, "Player")) visitors_.ends(*player);
}

void Missions::onDisable() { visitors_.clear(); }

}  // namespace hc
