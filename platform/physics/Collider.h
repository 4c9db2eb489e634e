#pragma once
// The base of every collider: a shape in its object's own axes (scaled by the object's scale when it joins
// the world), offset by `center`. A collider joins the nearest enabled RigidBody on its object or above it;
// without one it is static. With `isTrigger` it is a trigger volume: nothing bumps into it, and contacts with
// it are reported as trigger enter, stay and exit.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hc {

class PhysicsWorld;
class RigidBody;

enum class ColliderShape { Box, Sphere, Capsule, Plane };

// A collider's shape before its object's scale: box half extents, or a radius and a height along y.
struct ColliderShapeDesc {
  ColliderShape kind = ColliderShape::Box;
  glm::vec3 halfExtents{0.5f};
  float radius = 0.5f;
  float height = 2.0f;     // capsules: the whole height, caps included
  glm::vec3 offset{0.0f};  // the shape's own offset from the collider's center (a plane's slab lies below it)
};

class Collider : public Component {
 public:
  glm::vec3 center{0.0f};
  bool isTrigger = false;

  virtual ColliderShapeDesc shapeDesc() const = 0;
  // The rigid body this collider belongs to, or null when it is static.
  RigidBody* attachedRigidbody() const;
  // Re-reads the shape after its size, center, trigger flag or the object's scale changed at run time.
  void refresh();

  void onEnable() override;
  void onDisable() override;

  static void describe(TypeBuilder<Collider>& t);

  // The world's bookkeeping: the entry that holds this collider (0 while not in the world).
  uint32_t entryId = 0;
};

}  // namespace hc
