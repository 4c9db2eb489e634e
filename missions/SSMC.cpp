/*
 * Stops game time when the component starts and sets it running again when Hide takes the canvas
 * down.
 */
#include "missions/SSMC.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void SSMC::describe(TypeBuilder<SSMC>& t) { t.op("Hide", &SSMC::Hide); }

void SSMC::start() { engine().setTimeScale(0.0f); }

void SSMC::Hide() {
  if (Canvas* c = object().get<Canvas>()) c->setShown(false);
  engine().setTimeScale(1.0f);
}

}  // namespace hc
