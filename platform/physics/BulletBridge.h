#pragma once
// The one place where the engine meets Bullet: GLM <-> Bullet conversions and the physics world's inner
// state (its entries and contact pairs). Only physics, vehicle and benchmark sources include this header;
// gameplay code sees RigidBody, the colliders, CharacterController and PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/PhysicsWorld.h"

namespace hc {

class Collider;
class RigidBody;
class CharacterController;

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(glm::vec3 p, glm::quat q) { return btTransform(toBt(q), toBt(p)); }

// One thing in the Bullet world. A rigid body (with every non-trigger collider of its object and its
// children folded into its shape), a static collider, a trigger volume (static, or riding on a body), or a
// character mover's capsule.
struct PhysicsEntry {
  enum class Kind : uint8_t { Body, Static, Trigger, Character };
  uint32_t id = 0;
  Kind kind = Kind::Static;
  PhysicsWorld::Impl* world = nullptr;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;  // compound parts
  ObjectHandle placed;                                         // the object whose transform places the entry
  ObjectHandle bodyObject;    // the object of the rigid body it belongs to (none when static)
  Handle<RigidBody> body;     // Body entries, and triggers riding on a body
  Handle<Collider> collider;  // Static and Trigger entries: their one collider
  Handle<CharacterController> character;
  std::vector<Handle<Collider>> parts;  // Body entries: compound child index -> collider
  uint32_t ownerBody = 0;               // id of the body or character entry that carries it (0: none)
  ObjectHandle root;                    // the object of that carrier (or its own): pairs of one root never form
  size_t listIndex = 0;                 // its place in the world's bodies / statics / characters list
  bool removed = false;
  glm::vec3 centerOffset{0.0f};    // Static/Trigger: offset of the shape from the object, in its axes (scaled)
  uint64_t syncedVersion = ~0ull;  // transform version last written to or read from Bullet
  glm::vec3 lastPosition{0.0f};    // kinematic bodies: for their velocity
  bool shapeDirty = false;
  // Body state mirrored from the component so that field writes take effect at the next step.
  float mass = -1.0f, drag = -1.0f, angularDrag = -1.0f;
  bool kinematic = false, gravity = true, frozenRotation = false;

  bool isStaticKind() const { return kind == Kind::Static || (kind == Kind::Trigger && ownerBody == 0); }
  bool isTrigger() const { return kind == Kind::Trigger; }
  btRigidBody* rigid() const { return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

// Bullet's world with the engine's bookkeeping around it.
struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner, Scene& scene);
  ~Impl();

  PhysicsWorld& owner;
  Scene& scene;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::unordered_map<uint32_t, std::unique_ptr<PhysicsEntry>> entries;
  std::vector<PhysicsEntry*> bodies, statics, characters;  // for the per-step sync (unordered)
  std::vector<Handle<Collider>> pending;                   // colliders waiting to join
  bool shapesDirty = false;                                // some body lost a part
  uint32_t nextId = 1;
  uint64_t stepCount = 0;
  uint64_t staticVersion = 0;
  bool removing = false;  // inside a removal: Bullet's contact-ended reports only count down
  bool dispatching = false;

  // Contact pairs keyed by the two entry ids (smaller first).
  struct TriggerPair {
    uint32_t a = 0, b = 0;
    int manifolds = 0;
    bool delivered = false;  // enter has been delivered (so exit is owed)
    uint64_t enteredStep = 0;
  };
  struct CollisionPair {
    int manifolds = 0;
  };
  std::unordered_map<uint64_t, TriggerPair> triggerPairs;
  std::unordered_map<uint64_t, CollisionPair> collisionPairs;

  enum class EventKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    uint32_t a, b;
    const btPersistentManifold* manifold;  // collisions: read right after the step, before any delivery
    glm::vec3 point{0.0f};
    int partA = -1, partB = -1;  // compound child indexes on each side
  };
  std::vector<Event> events;

  static uint64_t key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
  }
  PhysicsEntry* find(uint32_t id) const {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second.get();
  }
  static PhysicsEntry* entryOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
  }

  PhysicsEntry& addEntry(PhysicsEntry::Kind kind);
  void removeEntry(uint32_t id, bool deliverExits);
  void insertObject(PhysicsEntry& e);

  void flushPending();
  // Ray queries: every hit, or only the nearest, sorted by distance.
  std::vector<RaycastHit> castRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers, bool all,
                                  const Object* past = nullptr);
  static RaycastHit hitOf(PhysicsEntry* e, int part);
  void attachCollider(Collider& c);
  void rebuildBodyShape(PhysicsEntry& e);
  void syncBody(PhysicsEntry& e, float dt);
  void syncStatic(PhysicsEntry& e);
  void writeBack();
  void dispatchEvents();
  void deliver(PhysicsEntry& self, PhysicsEntry& other, EventKind kind, int selfPart, int otherPart, glm::vec3 point,
               bool stay);

  void onContactStarted(const btPersistentManifold* m);
  void onContactEnded(const btPersistentManifold* m);
};

// For the vehicle package and the benchmark.
btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& w);
btRigidBody* bulletBody(const RigidBody& rb);
// Bullet's linear damping that gives the engine's drag law for one fixed step.
float dampingForDrag(float drag, float dt);

}  // namespace hc
