#pragma once
// Walking round what the navigation mesh does not know about: parked cars, crates, anything with a body of
// its own. The mesh is baked from the static world, so its paths run straight through what moves (or
// could); the autopilot on foot looks along each leg of its path for such things (and for the small rings
// that open a screen when walked into, such as a mission's marker), takes their footprints and walks round
// them by their corners, keeping to the mesh and clear of walls.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/core/Handle.h"

namespace hc {

class Collider;
class Object;
class PhysicsWorld;
class NavigationWorld;

// A solid thing's ground plan: a rectangle in its own heading.
struct Footprint {
  ObjectHandle body;
  glm::vec2 centre{0.0f};
  glm::vec2 axisX{1.0f, 0.0f}, axisZ{0.0f, 1.0f};  // its right and forward on the ground
  glm::vec2 half{0.0f};

  // The four corners of the rectangle grown by `grow` on every side, going round it.
  std::vector<glm::vec2> corners(float grow) const;
  bool contains(glm::vec2 p, float grow) const;
  // Whether the segment passes through the inside of the rectangle grown by `grow`.
  bool crossedBy(glm::vec2 a, glm::vec2 b, float grow) const;
  // The point of the grown rectangle's edge nearest `p` (p itself when it lies outside).
  glm::vec2 nearestOutside(glm::vec2 p, float grow) const;
};

// The footprint of the solid colliders that belong to `body`'s rigid body (or character mover); none when
// it has none.
std::optional<Footprint> footprintOf(Object& body);
// The footprint of the given colliders, in `at`'s heading.
std::optional<Footprint> footprintOf(Object& at, const std::vector<Collider*>& colliders);

struct DetourWorld {
  PhysicsWorld* physics = nullptr;
  const NavigationWorld* nav = nullptr;
  Object* walker = nullptr;  // whose own colliders the rays pass through
  float radius = 0.45f;      // the walker's half-width, with a little room
};

// `path` (from `from`, corners ahead, the last its end) with detours round the bodies in its way; the end is
// moved out of a body it lies inside, to the nearest point beside it.
std::vector<glm::vec3> routeRoundBodies(const DetourWorld& w, glm::vec3 from, std::vector<glm::vec3> path);

}  // namespace hc
