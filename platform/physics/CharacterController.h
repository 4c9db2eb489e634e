#pragma once
// The character mover: an upright capsule moved by displacements, for walkers, animals and the player.
// Move slides along walls, climbs steps up to `stepOffset`, does not climb slopes steeper than
// `slopeLimit`, and stops on the ground. Only Move moves it; gravity is the caller's (add a downward part
// to the displacement). The capsule is in the physics world as a kinematic body: trigger volumes see it
// (it enters and leaves them like a body), ray casts hit it, and dynamic bodies bump into it.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hc {

class PhysicsWorld;

class CharacterController : public Component {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  glm::vec3 center{0.0f};  // the capsule's middle, from the object's origin
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.02f;

  // What the last Move touched.
  enum CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

  // Moves the object by `displacement` (world units), sliding along what is in the way. Returns the
  // collision flags. While the component is disabled or its object inactive nothing moves.
  unsigned Move(glm::vec3 displacement);
  // Move with the velocity over this frame's time step, gravity of 9.81 added (the common walker's call).
  unsigned SimpleMove(glm::vec3 speed);

  bool isGrounded = false;
  glm::vec3 velocity{0.0f};  // what the last Move did, per second of this frame's step
  unsigned collisionFlags = None;

  void onEnable() override;
  void onDisable() override;

  static void describe(TypeBuilder<CharacterController>& t);

  uint32_t entryId = 0;
  PhysicsWorld* world = nullptr;

 private:
  float fallSpeed_ = 0.0f;
};

}  // namespace hc
