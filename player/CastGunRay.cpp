#include "player/CastGunRay.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "player/Aim.h"

namespace hc {

void CastGunRay::lateUpdate() {
  Transform& t = transform();
  auto h = aim::firstHit(object(), t.position() + glm::vec3(0, 1.5f, 0), t.forward());
  if (!h) return;
  hit = *h;
  // The collider's own object: an enemy's weapon or trigger does not count, the enemy's body does.
  Object* target = hit.object.get();
  if (!target || !target->compareTag("Enemy")) return;
  log().debug("Enemy Detected");  // every frame the aim is on an enemy
  t.lookAt(target->transform().position());
  target->sendMessage("ShowTargetPointer");
}

}  // namespace hc
