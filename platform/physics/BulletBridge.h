#pragma once
// The physics world's inner state: its entries and contact pairs around Bullet's world. Only the physics
// sources include this header; the vehicle package and the benchmark see platform/physics/BulletAccess.h,
// gameplay code sees RigidBody, the colliders, CharacterController and PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace hc {

class Collider;
class RigidBody;
class CharacterController;

// One thing in the Bullet world. A rigid body (with every non-trigger collider of its object and its
// children folded into its shape), a static collider, a trigger volume (static, or riding on a body), or a
// character mover's capsule.
struct PhysicsEntry {
  enum class Kind : uint8_t { Body, Static, Trigger, Character };
  uint32_t id = 0;
  Kind kind = Kind::Static;
  bool removed = false;      // beside the id: every contact delivered looks at both
  uint32_t sideVersion = 1;  // grows when its parts change, so that its kept side of contacts is made again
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
  glm::vec3 centerOffset{0.0f};         // Static/Trigger: offset of the shape from the object, in its axes (scaled)
  uint64_t syncedVersion = ~0ull;       // transform version last written to or read from Bullet
  bool shapeDirty = false;
  bool awakeForStep = false;  // a static awake for the coming step (it joined or moved)
  // Body state mirrored from the component so that field writes take effect at the next step.
  float mass = -1.0f, drag = -1.0f, angularDrag = -1.0f;
  bool kinematic = false, gravity = true, frozenRotation = false;
  // The contact pairs it is in (keys of the world's pair tables) and the entries riding on it, so that its
  // removal touches only its own.
  std::vector<uint64_t> pairKeys;
  std::vector<uint32_t> riders;

  // The collider a contact names on this side, and its object: the compound part `part` of a body (else its
  // first part still alive), or the entry's own collider.
  struct Named {
    ObjectHandle object;
    Handle<Collider> collider;
  };
  Named named(int part) const;

  bool isStaticKind() const { return kind == Kind::Static || (kind == Kind::Trigger && ownerBody == 0); }
  bool isTrigger() const { return kind == Kind::Trigger; }
  bool isCharacter() const { return kind == Kind::Character; }
  btRigidBody* rigid() const { return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

// Contact pairs and their delivery to components (PhysicsContacts.cpp).
class ContactPairs {
 public:
  explicit ContactPairs(PhysicsWorld::Impl& world) : world_(world) {}

  // Bullet's reports of a manifold that gained its first point or lost its last one.
  void started(const btPersistentManifold* m);
  void ended(const btPersistentManifold* m);
  // Delivers what the step brought: enters and collision enters, then stays and exits.
  void dispatch();
  // Forgets every pair of `e`; the trigger volumes it was in, or that it was in, are told it left.
  void forget(PhysicsEntry& e, bool deliverExits);
  // While set, Bullet's reports of ended contacts only count down (a removal, a shape rebuilt).
  bool quiet = false;

 private:
  enum class EventKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  struct TriggerPair {
    uint32_t a = 0, b = 0;
    int manifolds = 0;
    bool delivered = false;  // enter has been delivered (so exit is owed)
    uint64_t enteredStep = 0;
  };
  struct CollisionPair {
    int manifolds = 0;
  };
  struct Event {
    EventKind kind;
    uint32_t a, b;
    const btPersistentManifold* manifold;  // collisions: read right after the step, before any delivery
    glm::vec3 point{0.0f};
    int partA = -1, partB = -1;  // compound child indexes on each side
  };

  static uint64_t key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
  }
  TriggerPair* findTrigger(uint64_t k);
  void eraseTrigger(uint32_t index);
  void link(uint64_t k);
  void unlink(uint64_t k);

  PhysicsWorld::Impl& world_;
  // Trigger pairs side by side (walked every step for the stays), found by the key of the two entry ids.
  std::vector<TriggerPair> triggerPairs_;
  std::unordered_map<uint64_t, uint32_t> triggerIndex_;
  std::unordered_map<uint64_t, CollisionPair> collisionPairs_;
  std::vector<Event> events_;
  std::vector<Event> delivering_;  // the step's events while they are delivered (both keep their room)
  // The stays and exits of the step being delivered: a stay keeps its pair's place in the list.
  static constexpr uint32_t kExit = ~0u;
  struct Due {
    uint32_t a, b;
    uint32_t index;  // kExit for an exit
  };
  std::vector<Due> due_;

  // An object a contact reaches on one side, and which of its components take contacts: right while the
  // object's list of components still has `count` of them ending with `last` (components are only ever
  // added at the end of the list, each with a handle of its own).
  struct Reached {
    Object* object = nullptr;
    uint32_t count = 0;
    uint32_t takers = 0;  // bit i: component i takes some contact (up to 32 components)
    SlotId last{};
  };
  // What a contact needs of one side: the objects it reaches (the collider's object, and the body's object
  // when the collider sits on its child) and what the other side is told of it. It holds the objects
  // themselves, which is safe: an object is freed only after its colliders and bodies left the world (their
  // entries go at once; a part of a body leaves at the next step's flush, before any contact is delivered,
  // and that changes the body's `sideVersion`).
  struct Side {
    Reached reached[2];
    PhysicsEntry::Named named;
    ObjectHandle body;
    const btRigidBody* moving = nullptr;  // the body whose velocity it has
  };
  // Each entry's side of trigger contacts (part -1), kept by its slot until its parts change; apart from the
  // entries so that they stay small.
  struct Kept {
    uint32_t id = 0, made = 0;  // the entry and its `sideVersion` it was made for
    Side side;
  };
  std::vector<Kept> kept_;
  Side sideOf(const PhysicsEntry& e, int part) const;  // worked out now
  const Side& triggerSide(const PhysicsEntry& e);      // kept (kept_ is as long as the entries)
  static void look(Reached& r);
  // Delivers to the components of `self` that take `hook`; `keep` (when not 0) is the entry whose kept side
  // `self` is, told what was seen of its objects' components.
  void deliver(const Side& self, const Side& other, unsigned hook, glm::vec3 point, uint32_t keep);
  void deliverBoth(uint32_t a, uint32_t b, EventKind kind, bool stay, int partA, int partB, glm::vec3 point);
};

// Bullet's world with the engine's bookkeeping around it.
struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner, Scene& scene);
  ~Impl();

  PhysicsWorld& owner;
  Scene& scene;
  BulletWorld bullet;
  btDiscreteDynamicsWorld* world = nullptr;  // bullet.world
  std::unique_ptr<btOverlapFilterCallback> filter;
  ContactPairs contacts{*this};

  // Entries by the slot in their id; an id is its slot and the slot's generation, so that the id of an entry
  // that is gone finds nothing even once its slot is used again.
  static constexpr uint32_t kSlotBits = 20, kSlotMask = (1u << kSlotBits) - 1;
  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  std::vector<uint32_t> generations;
  std::vector<uint32_t> freeSlots;
  std::vector<PhysicsEntry*> bodies, statics, characters;  // for the per-step sync (unordered)
  std::vector<Handle<Collider>> pending;                   // colliders waiting to join
  std::vector<uint32_t> wokenStatics;                      // statics awake for the coming step
  bool shapesDirty = false;                                // some body lost a part
  uint64_t stepCount = 0;

  PhysicsEntry* find(uint32_t id) const {
    const uint32_t slot = id & kSlotMask;
    if (slot >= entries.size()) return nullptr;
    PhysicsEntry* e = entries[slot].get();
    return e && e->id == id ? e : nullptr;
  }
  static PhysicsEntry* entryOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
  }

  PhysicsEntry& addEntry(PhysicsEntry::Kind kind);
  void removeEntry(uint32_t id, bool deliverExits);
  void insertObject(PhysicsEntry& e);

  void flushPending();
  // Ray queries (PhysicsRays.cpp): every hit, or only the nearest, sorted by distance.
  std::vector<RaycastHit> castRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers, bool all,
                                  const Object* past = nullptr);
  static RaycastHit hitOf(PhysicsEntry* e, int part);
  void attachCollider(Collider& c);
  void rebuildBodyShape(PhysicsEntry& e);
  void syncBody(PhysicsEntry& e, float dt);
  void syncStatic(PhysicsEntry& e);
  void wakeForStep(PhysicsEntry& e);
  void sleepStatics();
  void writeBack();
};

// Bullet's linear damping that gives the engine's drag law for one fixed step.
float dampingForDrag(float drag, float dt);

}  // namespace hc
