/*
 * Registers the physics component types with a registry and installs a factory that gives a scene
 * its physics world; the two functions share no state.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace hc {

void registerPhysicsComponents(ComponentRegistry& r) {
  r.add<RigidBody>("RigidBody");
  r.addAbstract<Collider>("Collider");
  r.add<BoxCollider, Collider>("BoxCollider");
  r.add<SphereCollider, Collider>("SphereCollider");
  r.add<CapsuleCollider, Collider>("CapsuleCollider");
  r.add<PlaneCollider, Collider>("PlaneCollider");
  r.add<CharacterController>("CharacterController");
}

void installPhysics(Engine& engine) {
  // The lambda captures nothing and builds a new world from the scene it is handed, so no two
  // scenes share one; the unique_ptr passes ownership to the scene.
  engine.addSceneSystemFactory([](Scene& s) { s.addSystem(std::make_unique<PhysicsWorld>(s)); });
}

}  // namespace hc
