/*
 * Stops game time when the component starts, and sets it running again and hides its own object's
 * canvas when StartLevel is called.
 */
#include "vehicles/StuntCanvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void StuntCanvas::describe(TypeBuilder<StuntCanvas>& t) { t.op("StartLevel", &StuntCanvas::StartLevel); }

void StuntCanvas::start() { engine().setTimeScale(0.0f); }

void StuntCanvas::StartLevel() {
  engine().setTimeScale(1.0f);
  if (Canvas* c = object().get<Canvas>()) c->setShown(false);
}

}  // namespace hc
