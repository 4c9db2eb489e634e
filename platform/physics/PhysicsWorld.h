#pragma once
// The physics world of one scene (Bullet underneath). The engine steps it at the fixed step, after the
// components' fixedUpdate; it never steps while the game speed is 0.
//
// Each step:
//   1. colliders and bodies that joined since the last step are added; static colliders, trigger volumes
//      and kinematic bodies whose transform moved follow it; dynamic bodies whose transform was moved from
//      outside (a teleport, the console's `move`) jump there, keeping their velocity;
//   2. Bullet steps once by the fixed step;
//   3. dynamic bodies that moved write their pose back to their object;
//   4. contacts are delivered: onTriggerEnter / onTriggerStay / onTriggerExit and onCollisionEnter reach the
//      enabled components of both sides' collider objects, and of the rigid body's object when the collider
//      sits on one of its children.
//
// Contact rules:
//   - Trigger and collision contacts need a rigid body or a character mover on at least one side (two static
//     colliders never touch). Collision enter needs a dynamic body on at least one side and fires once when
//     two things start touching; it fires again only after they have come apart.
//   - onTriggerStay fires on every physics step a pair stays in contact, from the step after its enter.
//   - When one side of a trigger pair is deactivated, disabled or destroyed, the side that stays receives
//     onTriggerExit at once (its object is still alive to look at); the side that went away receives nothing.
//     Nothing is delivered to a deactivated, disabled or destroyed component, and nothing at all while the
//     scene shuts down. When the object comes back while still overlapping, enter fires again.
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Scene.h"

namespace hc {

class Collider;
class Object;

struct RaycastHit {
  ObjectHandle object;        // the object of the collider hit
  Handle<Collider> collider;  // the collider hit (none for a character mover's capsule)
  ObjectHandle body;          // the object of its rigid body or character mover (none when static)
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  // Rays of "unlimited" length stop here: farther than anything in a scene.
  static constexpr float kMaxRayLength = 100000.0f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void fixedStep(float dt) override;

  glm::vec3 gravity() const;
  void setGravity(glm::vec3 g);

  // The first collider along the ray from `origin` in direction `direction` (any length, normalised here).
  // Trigger volumes are skipped unless `hitTriggers`. None when nothing is hit or the direction is zero.
  std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kUnlimited,
                                    bool hitTriggers = false);
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kUnlimited,
                                     bool hitTriggers = false);
  // The nearest hit that is not part of `own`'s tree (neither the collider's object nor its body's object
  // is `own` or under it): a ray cast from inside a shooter's own body.
  std::optional<RaycastHit> raycastPast(const Object& own, glm::vec3 origin, glm::vec3 direction,
                                        float maxDistance = kUnlimited, bool hitTriggers = false);

  uint64_t stepCount() const;
  size_t bodyCount() const;

  // Called by the components.
  void colliderEnabled(Collider& c);
  void colliderDisabled(Collider& c);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace hc
