#pragma once
// What the vehicle package and the benchmark use of the physics world's Bullet side: Bullet's world as the
// engine configures it, a rigid body's Bullet body, and the engine's exact ray. The world's bookkeeping
// (its entries and contact pairs) stays inside platform/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>

#include "platform/core/Handle.h"

namespace hc {

class PhysicsWorld;
class RigidBody;

// Bullet's world as the engine sets it up for a city; the benchmark's bare world is made from the same, so
// that the two differ only by what the engine adds. A dynamic AABB tree with a prediction margin (a moving
// thing keeps its place in the tree for a while instead of re-entering it every step), no forced refresh of
// every AABB each step (Bullet refreshes what is awake; the engine refreshes the statics it moves), and
// statics asleep, so that a sleeping body is never tested against the ground or a trigger volume.
struct BulletWorld {
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // How far the tree's box of a moving thing reaches ahead of it, as a share of its own half size.
  static constexpr float kPrediction = 0.5f;

  // Adds a static collision object, asleep.
  void addStatic(btCollisionObject& o, int group, int mask);

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
};

// What the exact ray skips.
struct ExactRayFilter {
  bool triggers = false;   // trigger volumes are hit
  bool characters = true;  // character movers' capsules are hit
  ObjectHandle skipRoot;   // a body or character mover (and everything riding on it) that the ray passes
};

struct ExactRayHit {
  const btCollisionObject* object = nullptr;
  btScalar fraction = 1;  // along the segment
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
};

// The nearest collider along the segment from `from` to `to`, met exactly (in double precision on boxes,
// spheres and capsules; Bullet's own test, on a short piece of the ray, for any other shape).
std::optional<ExactRayHit> exactRay(PhysicsWorld& world, const btVector3& from, const btVector3& to,
                                    const ExactRayFilter& filter);

btRigidBody* bulletBody(const RigidBody& rb);

}  // namespace hc
