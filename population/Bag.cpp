#include "population/Bag.h"

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace hc {

void Bag::describe(TypeBuilder<Bag>&) {}

void Bag::onCollisionEnter(const Contact& c) {
  Object* body = c.otherBody.get();
  Object* other = c.other.get();
  if ((body && body->compareTag("Player")) || (other && other->compareTag("Player")))
    engine().statics<MissionsManagerStatics>().targetAchieved += 1.0f;
}

}  // namespace hc
