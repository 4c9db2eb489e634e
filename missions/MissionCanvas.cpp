/*
 * Takes one canvas through briefing, play and result by switching widgets on and off. PlayMission
 * swaps the canvas for the combat and player controls; checkCompletion, given a running count,
 * swaps them back through MissionComplete. The handlers are exposed by name in describe. Every
 * handle is tested before use, so an empty one skips that widget and the rest still change.
 */
#include "missions/MissionCanvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void MissionCanvas::describe(TypeBuilder<MissionCanvas>& t) {
  t.field("canvas", &MissionCanvas::canvas)
      .field("combatCanvas", &MissionCanvas::combatCanvas)
      .field("playerCanvas", &MissionCanvas::playerCanvas)
      .field("startText", &MissionCanvas::startText)
      .field("okButton", &MissionCanvas::okButton)
      .field("cancelButton", &MissionCanvas::cancelButton)
      .field("playButton", &MissionCanvas::playButton)
      .field("totalObjectives", &MissionCanvas::totalObjectives)
      .field("isCleared", &MissionCanvas::isCleared);
  t.op("PlayMission", &MissionCanvas::PlayMission)
      .op("CancelMission", &MissionCanvas::CancelMission)
      .op("HideCanvas", &MissionCanvas::HideCanvas)
      .op("MissionComplete", &MissionCanvas::MissionComplete)
      .op("MissionFailed", &MissionCanvas::MissionFailed);
}

void MissionCanvas::showControls(bool on) {
  if (Canvas* c = combatCanvas.get()) c->setShown(on);
  if (Canvas* c = playerCanvas.get()) c->setShown(on);
}

void MissionCanvas::hideControls() {
  if (Object* b = okButton.get()) b->setActive(false);
  showControls(false);
}

void MissionCanvas::checkCompletion(int achieved) {
  // With totalObjectives at 5, a count of 4 returns here, while 5 or 7 goes on. isCleared then
  // stops later calls, so a count that stays high brings up the result only once.
  if (isCleared || achieved < totalObjectives) return;
  isCleared = true;
  MissionComplete();
}

void MissionCanvas::PlayMission() {
  if (Canvas* c = canvas.get()) c->setShown(false);
  showControls(true);
}

void MissionCanvas::CancelMission() { engine().loadScene("Main"); }

void MissionCanvas::HideCanvas() {
  if (Canvas* c = canvas.get()) c->setShown(false);
}

// Reuses the briefing canvas for the result: the start text, Play and Cancel go off and OK comes
// on.
void MissionCanvas::MissionComplete() {
  if (Canvas* c = canvas.get()) c->setShown(true);
  if (Text* t = startText.get()) t->setEnabled(false);
  if (Object* b = playButton.get()) b->setActive(false);
  if (Object* b = okButton.get()) b->setActive(true);
  if (Object* b = cancelButton.get()) b->setActive(false);
  showControls(false);
}

// The player sees the same result screen either way.
void MissionCanvas::MissionFailed() { MissionComplete(); }

}  // namespace hc
