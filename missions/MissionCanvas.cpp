/*
 * Uses one canvas first as briefing and then as result, by switching its texts and buttons.
 * Derived screens call hideControls at the start and checkCompletion each frame with their own
 * counter. A win ends in MissionComplete and a loss in failBecause, and both build on showResult.
 * Each widget handle is tested before use, so a scene may leave some unset.
 */
#include "missions/MissionCanvas.h"

#include "missions/FailureReason.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void MissionCanvas::describe(TypeBuilder<MissionCanvas>& t) {
  t.field("canvas", &MissionCanvas::canvas)
      .field("combatCanvas", &MissionCanvas::combatCanvas)
      .field("playerCanvas", &MissionCanvas::playerCanvas)
      .field("startText", &MissionCanvas::startText)
      .field("reason", &MissionCanvas::reason)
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
  if (Text* t = reason.get()) t->setEnabled(false);
  showControls(false);
}

void MissionCanvas::checkCompletion(int achieved) {
  // The counter stays at or above the total on later frames, so isCleared keeps the result from
  // being shown again. With a total of 3, a count of 2 returns here, while 3 or a jump to 4
  // completes; a total of 0 completes on the first call.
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

// Leaves the reason text alone: each caller sets it afterwards, hidden for a win and filled in for
// a loss.
void MissionCanvas::showResult() {
  if (Canvas* c = canvas.get()) c->setShown(true);
  if (Text* t = startText.get()) t->setEnabled(false);
  if (Object* b = playButton.get()) b->setActive(false);
  if (Object* b = okButton.get()) b->setActive(true);
  if (Object* b = cancelButton.get()) b->setActive(false);
  showControls(false);
}

void MissionCanvas::MissionComplete() {
  showResult();
  if (Text* t = reason.get()) t->setEnabled(false);
}

// The same result screen either way, but a failure says what lost it.
void MissionCanvas::MissionFailed() { failBecause(MissionFailure::Unnamed); }

void MissionCanvas::failBecause(MissionFailure why) {
  showResult();
  if (Text* t = reason.get()) {
    t->text = failureReason(why);
    t->setEnabled(true);
  }
}

}  // namespace hc
