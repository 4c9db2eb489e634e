#include "player/Aim.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc::aim {

namespace {
Object* rootOf(Object& o) {
  Object* r = &o;
  while (Object* p = r->transform().parent()) r = p;
  return r;
}

bool within(Object* o, const Object* root) {
  for (; o; o = o->transform().parent())
    if (o == root) return true;
  return false;
}
}  // namespace

std::optional<RaycastHit> firstHit(Object& shooter, glm::vec3 origin, glm::vec3 direction) {
  PhysicsWorld* world = shooter.scene().system<PhysicsWorld>();
  if (!world) return std::nullopt;
  const Object* own = rootOf(shooter);
  auto ours = [own](const RaycastHit& h) { return within(h.object.get(), own) || within(h.body.get(), own); };
  // The nearest hit serves unless it is the shooter's own; only then is the whole ray listed.
  std::optional<RaycastHit> nearest = world->raycast(origin, direction);
  if (!nearest || !ours(*nearest)) return nearest;
  for (const RaycastHit& h : world->raycastAll(origin, direction)) {
    if (!ours(h)) return h;
  }
  return std::nullopt;
}

Object* struck(const RaycastHit& hit) {
  if (Object* b = hit.body.get()) return b;
  return hit.object.get();
}

}  // namespace hc::aim
