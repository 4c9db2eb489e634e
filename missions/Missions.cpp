/*
 * The marker object's name ties everything together: it is the settings key that tells a finished
 * mission, and the mission name handed to the objective screen. start reads the key once to set
 * the marker's look. Entering the volume fills ObjectiveCanvasStatics, while visitors_ pairs
 * entries with exits.
 */
#include "missions/Missions.h"

#include <glm/glm.hpp>

#include "missions/MissionCalls.h"
#include "missions/ObjectiveCanvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/physics/ContactSide.h"
#include "platform/render/MeshRenderer.h"

namespace hc {

void Missions::describe(TypeBuilder<Missions>& t) {
  t.field("objObj", &Missions::objObj).field("OCanvas", &Missions::OCanvas).field("dimmed", &Missions::dimmed);
}

void Missions::start() {
  if (Object* screen = OCanvas.get()) screen->setActive(false);
  // MissionsManager::Finish stores 1 under the scene's name, so the marker must bear exactly that
  // name to be dimmed.
  if (settings().getInt(object().name()) != 1) return;
  log().info(object().name() + "1");
  // Its column and ring fade toward grey.
  for (MeshRenderer* mesh : object().getAll<MeshRenderer>())
    mesh->color = glm::vec4(glm::mix(glm::vec3(mesh->color), glm::vec3(0.55f), 0.6f), mesh->color.a * dimmed);
}

void Missions::onTriggerEnter(const Contact& c) {
  Object* player = taggedSide(c, "Player");
  if (!player || !visitors_.begins(*player)) return;
  auto& shown = engine().statics<ObjectiveCanvasStatics>();
  shown.playerPos = transform().position();
  Object* screen = OCanvas.get();
  // The pause comes after this check, so a marker without a screen does not freeze the game.
  if (!screen) return;
  screen->setActive(true);
  engine().setTimeScale(0.0f);
  shown.missionName = object().name();
  Object* objective = objObj.get();
  if (!objective) return;
  shown.objective = objective->name();
  log().info(shown.missionName);
}

void Missions::onTriggerExit(const Contact& c) {
  if (Object* player = taggedSide(c, "Player")) visitors_.ends(*player);
}

// Forgetting the visitors lets the next entry count as a first one, even if no exit was reported.
void Missions::onDisable() { visitors_.clear(); }

}  // namespace hc
