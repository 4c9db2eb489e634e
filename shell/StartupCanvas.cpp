/*
 * Stops game time as the scene starts, then hides the canvas and lets time run when either button
 * is pressed. Time resumes even if the object carries no Canvas.
 */
#include "shell/StartupCanvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void StartupCanvas::describe(TypeBuilder<StartupCanvas>& t) {
  t.op("StartGame", &StartupCanvas::StartGame).op("ShowAd", &StartupCanvas::ShowAd);
}

void StartupCanvas::start() { engine().setTimeScale(0.0f); }

// Both buttons do the same; neither shows an advert.
void StartupCanvas::begin() {
  if (Canvas* c = object().get<Canvas>()) c->setShown(false);
  engine().setTimeScale(1.0f);
}

void StartupCanvas::StartGame() { begin(); }
void StartupCanvas::ShowAd() { begin(); }

}  // namespace hc
