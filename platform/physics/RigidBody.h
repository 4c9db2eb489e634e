#pragma once
// A rigid body: its object (with the non-trigger colliders on it and on its children) moves under physics.
// Field writes (`mass`, `drag`, `angularDrag`, `isKinematic`, `useGravity`, `freezeRotation`) take effect
// at the next physics step; the setters below apply at once.
//
// Drag law (the same as the engine the content was made for): every fixed step of dt seconds the linear
// velocity is multiplied by 1 / (1 + drag x dt), the angular velocity by 1 / (1 + angularDrag x dt). At the
// fixed step of 0.02 s a drag of 5 keeps about 1% of a velocity after one second; 0.05 keeps 95%.
//
// A kinematic body ignores forces, gravity and collisions and follows its object's transform; its velocity
// reads the speed at which that transform moved over the last step. A dynamic body writes its pose to its
// object after each step; moving the object from outside (or teleport) makes the body jump there.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hc {

class PhysicsWorld;

// How addForce reads its vector (the numbers are the content's).
enum class ForceMode {
  Force = 0,           // newtons, over the step: velocity += f / mass x dt
  Impulse = 1,         // an instantaneous change of momentum: velocity += f / mass
  VelocityChange = 2,  // velocity += f, whatever the mass
  Acceleration = 5,    // velocity += f x dt, whatever the mass
};

class RigidBody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;

  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(glm::vec3 w);
  float speed() const;

  // Forces wait for the next physics step (an impulse or a velocity change acts at once on the velocity).
  void addForce(glm::vec3 f, ForceMode mode = ForceMode::Force);
  // The same with `f` in the body's own axes.
  void addRelativeForce(glm::vec3 f, ForceMode mode = ForceMode::Force);
  void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  void setKinematic(bool on);
  void setDrag(float d);
  // Puts the body (and its object) at a pose at once, keeping its velocity.
  void teleport(glm::vec3 position);
  void teleport(glm::vec3 position, glm::quat rotation);
  void wakeUp();
  bool isSleeping() const;
  // True while the body is in its scene's physics world (its object is active and it is enabled).
  bool inWorld() const { return entryId != 0; }

  void onEnable() override;
  void onDisable() override;

  static void describe(TypeBuilder<RigidBody>& t);

  uint32_t entryId = 0;              // the world's bookkeeping
  PhysicsWorld* world = nullptr;     // its scene's world, set while in it
  glm::vec3 measuredVelocity{0.0f};  // kinematic bodies
};

}  // namespace hc
