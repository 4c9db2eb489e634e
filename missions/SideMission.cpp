/*
 * Runs one delivery from pick-up to drop-off. Entering the zone shows the strip, lights the target
 * and sets taken_; from then on update polls the target's SideMissionTarget and calls complete
 * once it has been reached. The strip's countdown runs in the same update, whether or not a
 * delivery is under way.
 */
#include "missions/SideMission.h"

#include "missions/SideMissionTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/physics/ContactSide.h"
#include "platform/ui/Widgets.h"

namespace hc {

void SideMission::describe(TypeBuilder<SideMission>& t) {
  t.field("sideMCanvas", &SideMission::sideMCanvas)
      .field("target", &SideMission::target)
      .field("stripSeconds", &SideMission::stripSeconds);
}

void SideMission::setMessage(const char* text) {
  Canvas* c = sideMCanvas.get();
  if (!c) return;
  if (Text* t = c->object().getInChildren<Text>(); t && t->text != text) t->text = text;
}

void SideMission::showStrip() {
  if (Canvas* screen = sideMCanvas.get()) screen->setShown(true);
  stripLeft_ = stripSeconds;
}

// The canvas's own text is saved here, before setMessage first overwrites it, so that a later
// pick-up can show it again.
void SideMission::start() {
  if (Canvas* c = sideMCanvas.get()) {
    c->setShown(false);
    if (const Text* t = c->object().getInChildren<Text>()) words_ = t->text;
  }
  if (Object* t = target.get()) t->setActive(false);
}

void SideMission::onTriggerEnter(const Contact& c) {
  Object* player = taggedSide(c, "Player");
  if (!player || !visitors_.begins(*player)) return;
  // The words its screen starts with, or the delivery text for "Mission2" (again when taken again).
  setMessage(object().name() == "Mission2" ? "Deliver this package to the destination" : words_.c_str());
  showStrip();
  if (Object* t = target.get()) {
    t->setActive(true);
    // reached() stays true after an earlier delivery; without this reset the next update would
    // complete the new one at once.
    if (auto* drop = t->get<SideMissionTarget>()) drop->reset();
  }
  taken_ = true;
}

void SideMission::update() {
  if (taken_) {
    Object* t = target.get();
    auto* drop = t ? t->get<SideMissionTarget>() : nullptr;
    if (drop && drop->reached()) complete();
  }
  // A stripSeconds of zero or less never gets past this line, so such a strip is not hidden by the
  // timer.
  if (stripLeft_ <= 0.0f) return;
  stripLeft_ -= dt();
  if (stripLeft_ > 0.0f) return;
  stripLeft_ = 0.0f;
  if (Canvas* screen = sideMCanvas.get()) screen->setShown(false);
}

void SideMission::complete() {
  // Cleared first because the target still answers reached(); left set, every later update would
  // complete the delivery again.
  taken_ = false;
  setMessage(kCompleted);
  showStrip();
  // Only the first delivery records its completion (the stored key is spelt with three s's).
  if (object().name() == "SideMission1") settings().setInt("SideMisssion1", 1);
  if (Object* t = target.get()) t->setActive(false);
}

void SideMission::onTriggerExit(const Contact& c) {
  if (Object* player = taggedSide(c, "Player")) visitors_.ends(*player);
}

// Drops the contacts still open, so that the next entry counts as a new walk-in.
void SideMission::onDisable() { visitors_.clear(); }

}  // namespace hc
