#include "missions/SideMission.h"

#include "missions/MissionCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/physics/ContactSide.h"
#include "platform/ui/Widgets.h"

namespace hc {

void SideMission::describe(TypeBuilder<SideMission>& t) {
  t.field("sideMCanvas", &SideMission::sideMCanvas).field("target", &SideMission::target);
}

void SideMission::setMessage(const char* text) {
  Canvas* c = sideMCanvas.get();
  if (!c) return;
  if (Text* t = c->object().getInChildren<Text>(); t && t->text != text) t->text = text;
}

void SideMission::start() {
  if (Canvas* c = sideMCanvas.get()) c->setShown(false);
  if (Object* t = target.get()) t->setActive(false);
}

void SideMission::onTriggerEnter(const Contact& c) {
  Object* player = taggedSide(c, "Player");
  if (!player || !visitors_.begins(*player)) return;
  if (Canvas* screen = sideMCanvas.get()) screen->setShown(true);
  if (Object* t = target.get()) t->setActive(true);
  if (object().name() == "Mission2") setMessage("Deliver this package to the destination");
}

void SideMission::update() {
  if (!engine().statics<SideMissionStatics>().isCleared) return;
  Canvas* screen = sideMCanvas.get();
  if (screen) screen->setShown(true);
  // Only the first delivery records its completion (the stored key is spelt with three s's).
  if (object().name() != "SideMission1") return;
  setMessage("MissionCompleted");
  settings().setInt("SideMisssion1", 1);
  if (Object* t = target.get()) t->setActive(false);
}

void SideMission::onTriggerExit(const Contact& c) {
  if (Object* player = taggedSide(c, "Player")) visitors_.ends(*player);
}

void SideMission::onDisable() { visitors_.clear(); }

}  // namespace hc
