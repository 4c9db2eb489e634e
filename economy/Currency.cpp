#include "economy/Currency.h"

#include "economy/contract/Cash.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

namespace hc {

void Currency::onTriggerEnter(const Contact& c) { touched(c); }
void Currency::onCollisionEnter(const Contact& c) { touched(c); }

void Currency::touched(const Contact& c) {
  log().debug("Player");  // every touch: a per-frame line while the player drives through the notes
  Object* other = c.other.get();
  if (paid_ || !other || !other->compareTag("Player")) return;
  paid_ = true;
  int amount = random().range(kMin, kMax + 1);
  addCash(settings(), static_cast<float>(amount));
  scene().destroy(object());
}

}  // namespace hc
