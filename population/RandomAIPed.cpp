/*
 * Draws one index into peds when it starts and activates that object; the others are left as they
 * are.
 */
#include "population/RandomAIPed.h"

#include "platform/core/Object.h"
#include "platform/core/Random.h"

namespace hc {

void RandomAIPed::describe(TypeBuilder<RandomAIPed>& t) { t.field("peds", &RandomAIPed::peds); }

void RandomAIPed::start() {
  if (peds.empty()) return;
  int i = random().range(0, static_cast<int>(peds.size()));
  if (Object* o = peds[static_cast<size_t>(i)].get()) o->setActive(true);
}

}  // namespace hc
