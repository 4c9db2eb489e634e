/*
 * Exposes Hide by name; it does nothing when the object carries no canvas.
 */
#include "missions/SideMissionCanvas.h"

#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void SideMissionCanvas::describe(TypeBuilder<SideMissionCanvas>& t) { t.op("Hide", &SideMissionCanvas::Hide); }

void SideMissionCanvas::Hide() {
  if (Canvas* c = object().get<Canvas>()) c->setShown(false);
}

}  // namespace hc
