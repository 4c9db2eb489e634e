/*
 * Casts weapon rays that pass over the shooter's whole hierarchy, and picks the object that a hit
 * is charged to.
 */
#include "player/Aim.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc::aim {

namespace {
// Climbs to the topmost parent, so a weapon held deep in the player still excludes the player's
// whole tree.
Object* rootOf(Object& o) {
  Object* r = &o;
  while (Object* p = r->transform().parent()) r = p;
  return r;
}
}  // namespace

std::optional<RaycastHit> firstHit(Object& shooter, glm::vec3 origin, glm::vec3 direction) {
  PhysicsWorld* world = shooter.scene().system<PhysicsWorld>();
  if (!world) return std::nullopt;
  return world->raycastPast(*rootOf(shooter), origin, direction);
}

Object* struck(const RaycastHit& hit) {
  if (Object* b = hit.body.get()) return b;
  return hit.object.get();
}

}  // namespace hc::aim
