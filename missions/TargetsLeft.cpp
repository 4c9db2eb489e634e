/*
 * Keeps a text showing how much the mission on `source` still asks for. Each update calls left,
 * which takes the total from the first mission component it finds there and the achieved count
 * from that component's statics.
 */
#include "missions/TargetsLeft.h"

#include <algorithm>
#include <cmath>

#include "missions/BoatMissionCanvas.h"
#include "missions/GangMissionCanvas.h"
#include "missions/MissionsManager.h"
#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void TargetsLeft::describe(TypeBuilder<TargetsLeft>& t) {
  t.field("source", &TargetsLeft::source).field("label", &TargetsLeft::label);
}

int TargetsLeft::left() const {
  const Object* o = source.get();
  if (!o) return -1;
  float total = 0, achieved = 0;
  if (const auto* m = o->get<MissionsManager>()) {
    total = m->totalTargets;
    achieved = engine().statics<MissionsManagerStatics>().targetAchieved;
  } else if (const auto* g = o->get<GangMissionCanvas>()) {
    total = static_cast<float>(g->totalObjectives);
    achieved = static_cast<float>(engine().statics<GangMissionCanvasStatics>().achieved);
  } else if (const auto* b = o->get<BoatMissionCanvas>()) {
    total = static_cast<float>(b->totalObjectives);
    achieved = static_cast<float>(engine().statics<BoatMissionCanvasStatics>().achieved);
  } else {
    return -1;
  }
  // Part of a target still counts as one, and overshooting stops at zero: 2.5 achieved of 3 gives
  // 1, 5 of 3 gives 0.
  return static_cast<int>(std::max(0.0f, std::ceil(total - achieved)));
}

void TargetsLeft::update() {
  const int n = left();
  // shown_ starts at -2, which left never returns, so the first update always writes.
  if (n == shown_) return;
  shown_ = n;
  if (Text* t = object().get<Text>()) t->text = n < 0 ? std::string() : label + std::to_string(n);
}

}  // namespace hc
