#pragma once
// Rays cast straight ahead by the player's weapons. A ray starts inside the shooter's own body (at chest
// height), so the shooter's own colliders are never what it hits.
#include <glm/vec3.hpp>
#include <optional>

#include "platform/physics/PhysicsWorld.h"

namespace hc {

class Object;

namespace aim {

// The first thing along an unlimited ray that is not part of `shooter`'s own tree (its body, its weapons).
std::optional<RaycastHit> firstHit(Object& shooter, glm::vec3 origin, glm::vec3 direction);

// The object a hit counts against: the body's object when the collider belongs to one, otherwise the
// collider's own object.
Object* struck(const RaycastHit& hit);

}  // namespace aim
}  // namespace hc
