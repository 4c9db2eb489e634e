#include "missions/BoatMissionCanvas.h"

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"

namespace hc {

void BoatMissionCanvas::describe(TypeBuilder<BoatMissionCanvas>&) {}

// Its counter is not reset when the scene starts.
void BoatMissionCanvas::start() { hideControls(); }

void BoatMissionCanvas::update() { checkCompletion(engine().statics<BoatMissionCanvasStatics>().achieved); }

}  // namespace hc
