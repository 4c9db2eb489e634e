/*
 * Copies the player's life into the slider each frame, looking the player up by tag every time, so
 * no reference to him is kept; while he is missing the slider keeps its last value.
 */
#include "population/PlayerHealth.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "population/Ped.h"

namespace hc {

namespace {
const NameKey kPlayer("Player");
}

void PlayerHealth::describe(TypeBuilder<PlayerHealth>& t) { t.field("healthSlider", &PlayerHealth::healthSlider); }

void PlayerHealth::update() {
  Slider* s = healthSlider.get();
  if (!s) return;
  Object* p = scene().findWithTag(kPlayer);
  if (!p) return;
  if (const Ped* ped = p->get<Ped>()) s->setValue(ped->life);
}

}  // namespace hc
