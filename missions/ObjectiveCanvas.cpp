/*
 * Shows the objective a marker left in ObjectiveCanvasStatics and ends the pause that marker
 * began, either by closing or by loading the mission's scene.
 */
#include "missions/ObjectiveCanvas.h"

#include "missions/MissionCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void ObjectiveCanvas::describe(TypeBuilder<ObjectiveCanvas>& t) {
  t.field("objText", &ObjectiveCanvas::objText);
  t.op("Hide", &ObjectiveCanvas::Hide).op("LoadMission", &ObjectiveCanvas::LoadMission);
}

void ObjectiveCanvas::update() {
  Text* text = objText.get();
  const std::string& objective = engine().statics<ObjectiveCanvasStatics>().objective;
  // Assigned only when the content differs, not on every frame.
  if (text && text->text != objective) text->text = objective;
}

void ObjectiveCanvas::Hide() {
  playClick(object());
  engine().setTimeScale(1.0f);
  object().setActive(false);
}

void ObjectiveCanvas::LoadMission() {
  playClick(object());
  engine().setTimeScale(1.0f);
  const auto& shown = engine().statics<ObjectiveCanvasStatics>();
  // Stored before the scene changes; this is the marker's position, not the player's exact one.
  rememberPlayerPosition(engine(), shown.playerPos);
  engine().loadScene(shown.missionName);
}

}  // namespace hc
