/*
 * Finds where a follow camera may stand when something is between it and its target.
 * UpdatePosition casts a ray from the target to the wanted position, passes over hits that may not
 * block, and lets the first one left place the camera. Without a physics world, a usable ray
 * length or such a hit, the wanted position stands.
 */
#include "platform/camerakit/CameraBumper.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace hc {

namespace {

// True when `o` or one of its parents is `root`.
bool within(const Object* o, const Object* root) {
  for (; o; o = o->transform().parent())
    if (o == root) return true;
  return false;
}

}  // namespace

void CameraBumper::ignore(const Object& o) {
  if (!ignores(o)) Ignores.push_back(o.handle());
}

void CameraBumper::unignore(const Object& o) {
  std::erase_if(Ignores, [&](const ObjectHandle& h) { return h.get() == &o; });
}

bool CameraBumper::ignores(const Object& o) const {
  return std::any_of(Ignores.begin(), Ignores.end(), [&](const ObjectHandle& h) { return h.get() == &o; });
}

glm::vec3 CameraBumper::UpdatePosition(const Object& target, const Object& camera, glm::vec3 wanted, float t) const {
  PhysicsWorld* world = scene().system<PhysicsWorld>();
  if (!world) return wanted;
  const Transform& tt = target.transform();
  const glm::vec3 from = tt.position() + tt.rotation() * rayOffset;
  const glm::vec3 along = wanted - from;
  const float length = glm::length(along);
  // Written as a negation so that a NaN length also returns here, before the division.
  if (!(length > 1e-4f)) return wanted;
  const glm::vec3 dir = along / length;
  const Object* cameraObject = &camera;
  for (const RaycastHit& hit : world->raycastAll(from, dir, length)) {
    const Object* o = hit.object.get();
    if (!o) continue;
    if (ignoreMovers && hit.body.get()) continue;
    bool skip = within(o, cameraObject);
    for (const ObjectHandle& h : Ignores) {
      if (skip) break;
      // A handle that gives null matches nothing, since within() stops before it would compare a
      // null object.
      skip = within(o, h.get());
    }
    if (skip) continue;
    // The pull-back is at most the hit's distance, so the camera does not end up behind the ray's
    // start: a hit at 2 with wallOffset 0.3 puts it at 1.7.
    glm::vec3 at = hit.point - dir * std::min(wallOffset, hit.distance);
    float k = std::clamp(t, 0.0f, 1.0f);
    // With a hit at height 1, extraHeight 0.5, wanted height 3 and k 0.25 this is 1.5 + 1.5 * 0.25
    // = 1.875.
    float y = (hit.point.y + extraHeight) + (wanted.y - (hit.point.y + extraHeight)) * k;
    return {at.x, y, at.z};
  }
  return wanted;
}

void CameraBumper::describe(TypeBuilder<CameraBumper>& t) {
  t.field("Ignores", &CameraBumper::Ignores).field("extraHeight", &CameraBumper::extraHeight);
  t.field("rayOffset", &CameraBumper::rayOffset).field("wallOffset", &CameraBumper::wallOffset);
  t.field("ignoreMovers", &CameraBumper::ignoreMovers);
}

}  // namespace hc
