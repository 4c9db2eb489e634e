/*
 * Sets the time scale to 0 on start. Restart sets it to 1 before reloading the scene; ExitGame
 * loads "Main" without touching it.
 */
#include "jobs/AmbGameOverCanvas.h"

#include "platform/core/Engine.h"

namespace hc {

void AmbGameOverCanvas::describe(TypeBuilder<AmbGameOverCanvas>& t) {
  t.op("Restart", &AmbGameOverCanvas::Restart).op("ExitGame", &AmbGameOverCanvas::ExitGame);
}

void AmbGameOverCanvas::start() { engine().setTimeScale(0.0f); }

void AmbGameOverCanvas::Restart() {
  engine().setTimeScale(1.0f);
  engine().reloadScene();
}

void AmbGameOverCanvas::ExitGame() { engine().loadScene("Main"); }

}  // namespace hc
