/*
 * Drives the screen, the gameplay objects and the time scale of a mission played in place.
 * Entering the zone freezes time and offers the mission; PlayMission and CancelMission both
 * unfreeze it, and differ in whether the gameplay objects end up on or off. The end arrives either
 * through isCleared, which update turns into MissionComplete, or through a direct call to
 * MissionFailed, and HideCanvas then closes the result.
 */
#include "missions/WorldMission.h"

#include "missions/MissionCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/ContactSide.h"
#include "platform/ui/Widgets.h"

namespace hc {

void WorldMission::describe(TypeBuilder<WorldMission>& t) {
  t.field("canvas", &WorldMission::canvas)
      .field("startText", &WorldMission::startText)
      .field("completeText", &WorldMission::completeText)
      .field("failedText", &WorldMission::failedText)
      .field("okButton", &WorldMission::okButton)
      .field("cancelButton", &WorldMission::cancelButton)
      .field("playButton", &WorldMission::playButton)
      .field("gameplayObjects", &WorldMission::gameplayObjects)
      .field("isCleared", &WorldMission::isCleared);
  t.op("PlayMission", &WorldMission::PlayMission)
      .op("CancelMission", &WorldMission::CancelMission)
      .op("HideCanvas", &WorldMission::HideCanvas)
      .op("MissionComplete", &WorldMission::MissionComplete)
      .op("MissionFailed", &WorldMission::MissionFailed);
}

void WorldMission::showScreen(bool on) {
  if (Canvas* c = canvas.get()) c->setShown(on);
}

void WorldMission::showTexts(bool start, bool complete, bool failed) {
  if (Text* t = startText.get()) t->setEnabled(start);
  if (Text* t = completeText.get()) t->setEnabled(complete);
  if (Text* t = failedText.get()) t->setEnabled(failed);
}

void WorldMission::showButtons(bool play, bool ok, bool cancel) {
  if (Object* b = playButton.get()) b->setActive(play);
  if (Object* b = okButton.get()) b->setActive(ok);
  if (Object* b = cancelButton.get()) b->setActive(cancel);
}

// Handles that no longer resolve are skipped, so objects removed during play do no harm here.
void WorldMission::setGameplay(bool on) {
  for (auto& h : gameplayObjects)
    if (Object* o = h.get()) o->setActive(on);
}

// Everything starts off, whatever state the scene was saved in, until the player walks in.
void WorldMission::start() {
  showScreen(false);
  showTexts(false, false, false);
  showButtons(false, false, false);
  setGameplay(false);
}

void WorldMission::update() {
  if (!isCleared) return;
  // Lowered before the call so that raising the flag once shows the completed screen once.
  isCleared = false;
  MissionComplete();
}

void WorldMission::onTriggerEnter(const Contact& c) {
  Object* player = taggedSide(c, "Player");
  // Only the first of the player's colliders to arrive opens the offer; the others would freeze
  // the game and reset the screen again.
  if (!player || !visitors_.begins(*player)) return;
  showScreen(true);
  showTexts(true, false, false);
  showButtons(true, false, true);
  // The street stands still while the player reads the offer: no car runs him down behind it.
  engine().setTimeScale(0.0f);
}

void WorldMission::PlayMission() {
  showScreen(false);
  setGameplay(true);
  // Undoes the freeze made by onTriggerEnter. The scale is set to 1 outright, not restored to an
  // earlier value.
  engine().setTimeScale(1.0f);
}

void WorldMission::CancelMission() {
  showScreen(false);
  setGameplay(false);
  engine().setTimeScale(1.0f);
}

// Closes the screen and leaves the gameplay objects as they are, unlike CancelMission. It must
// follow MissionComplete, which leaves time stopped.
void WorldMission::HideCanvas() {
  showScreen(false);
  engine().setTimeScale(1.0f);
}

void WorldMission::MissionComplete() {
  engine().setTimeScale(0.0f);
  showScreen(true);
  showTexts(false, true, false);
  showButtons(false, true, false);
}

// A failure is the player's death: the game goes on, so that the death screen, which takes the place of
// this one, comes up.
void WorldMission::MissionFailed() {
  showScreen(true);
  showTexts(false, false, true);
  showButtons(false, true, false);
}

void WorldMission::onTriggerExit(const Contact& c) {
  if (Object* player = taggedSide(c, "Player")) visitors_.ends(*player);
}

// Ends the walk-in without waiting for exit contacts, so the next entry can open the offer again.
void WorldMission::onDisable() { visitors_.clear(); }

}  // namespace hc
