/*
 * Keeps a scene's bodies, colliders and character movers in step with a Bullet world. An enabled
 * collider waits in a pending list until a flush makes it a part of the body that carries it or
 * gives it a collision object of its own. A fixed step flushes, copies changed settings and poses
 * into Bullet, simulates, writes the poses of awake dynamic bodies back, and dispatches contacts
 * last. The pose version stored in an entry tells a move from outside apart from the step's own
 * write. Removing an entry sends the colliders it carried back to the pending list.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {

using Kind = PhysicsEntry::Kind;

// Bullet reports manifolds that gain their first point and lose their last one through two process-wide
// hooks; each of our collision objects carries its entry, whose world takes the report. Objects of other
// Bullet worlds (the benchmark's raw one) carry none and are ignored.
void contactStarted(btPersistentManifold* const& m) {
  PhysicsEntry* a = PhysicsWorld::Impl::entryOf(m->getBody0());
  PhysicsEntry* b = PhysicsWorld::Impl::entryOf(m->getBody1());
  if (a && b && a->world == b->world) a->world->contacts.started(m);
}
void contactEnded(btPersistentManifold* const& m) {
  PhysicsEntry* a = PhysicsWorld::Impl::entryOf(m->getBody0());
  PhysicsEntry* b = PhysicsWorld::Impl::entryOf(m->getBody1());
  if (a && b && a->world == b->world) a->world->contacts.ended(m);
}

// Pairs that can never matter are never made: two static things, and the parts of one body or character.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Bullet drops its own group and mask test once a filter callback is set, so it is repeated
    // here.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    PhysicsEntry* a = PhysicsWorld::Impl::entryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    PhysicsEntry* b = PhysicsWorld::Impl::entryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->isStaticKind() && b->isStaticKind()) return false;
    if (a->root.id() == b->root.id()) return false;
    return true;
  }
};

glm::vec3 absScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// Scale goes into the sizes because a Bullet pose holds just rotation and position. The floor of
// 1e-3 keeps a zero scale or extent from making an empty shape.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShapeDesc& d, glm::vec3 scale) {
  switch (d.kind) {
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(std::max(1e-3f, d.radius * std::max({scale.x, scale.y, scale.z})));
    case ColliderShape::Capsule: {
      float r = std::max(1e-3f, d.radius * std::max(scale.x, scale.z));
      // height includes the caps, while Bullet wants the cylinder between them: height 2 with r =
      // 0.5 leaves 1. A height below 2r leaves 0, which is a sphere.
      float cyl = std::max(0.0f, d.height * scale.y - 2.0f * r);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ColliderShape::Box:
    case ColliderShape::Plane:
    default:
      return std::make_unique<btBoxShape>(toBt(glm::max(d.halfExtents * scale, glm::vec3(1e-3f))));
  }
}

// The shape's middle from its object's origin, in that object's axes, scale applied.
glm::vec3 shapeOffset(const Collider& c, const ColliderShapeDesc& d, glm::vec3 scale) {
  return (c.center + d.offset) * scale;
}

}  // namespace

// Solving (1 - d)^dt = 1 / (1 + drag dt) for d gives the formula. With drag 1 and dt 0.02, d is
// about 0.628, and 0.372^0.02 is about 0.98, which is 1 / 1.02. dt must not be zero.
float dampingForDrag(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  // Bullet scales velocity by (1 - d)^dt each step; we want 1 / (1 + drag dt).
  float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

btRigidBody* bulletBody(const RigidBody& rb) {
  if (!rb.world || !rb.entryId) return nullptr;
  PhysicsEntry* e = rb.world->impl().find(rb.entryId);
  return e ? e->rigid() : nullptr;
}

// ------------------------------------------------------------------------------------------ Impl

BulletWorld::BulletWorld() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  broadphase->setVelocityPrediction(kPrediction);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, -9.81f, 0));
  // Bullet then refreshes just the bounds of active objects in a step; an inactive one that moves
  // needs updateSingleAabb.
  world->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::addStatic(btCollisionObject& o, int group, int mask) {
  world->addCollisionObject(&o, group, mask);
  o.forceActivationState(ISLAND_SLEEPING);
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o, Scene& s) : owner(o), scene(s) {
  world = bullet.world.get();
  filter = std::make_unique<PairFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  gContactStartedCallback = contactStarted;
  gContactEndedCallback = contactEnded;
}

PhysicsWorld::Impl::~Impl() {
  // Taking objects out ends their manifolds, and those reports must not count as contacts ending
  // while the entries are being torn down.
  contacts.quiet = true;
  for (auto& e : entries) {
    if (!e) continue;
    if (btRigidBody* b = e->rigid())
      world->removeRigidBody(b);
    else
      world->removeCollisionObject(e->object.get());
  }
  entries.clear();
}

PhysicsEntry& PhysicsWorld::Impl::addEntry(Kind kind) {
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries.size());
    entries.emplace_back();
    generations.push_back(0);
  }
  // Generations 1 to 4095: an id is never 0, which means none.
  generations[slot] = generations[slot] % ((1u << (32 - kSlotBits)) - 1) + 1;
  auto e = std::make_unique<PhysicsEntry>();
  // The slot sits in the low bits and the generation above: with 20 slot bits, slot 5 in its third
  // use is 3 * 1048576 + 5 = 3145733. Reusing the slot changes the generation, so an id kept from
  // the former entry no longer matches.
  e->id = (generations[slot] << kSlotBits) | slot;
  e->kind = kind;
  e->world = this;
  PhysicsEntry& ref = *e;
  entries[slot] = std::move(e);
  auto& list = kind == Kind::Body ? bodies : kind == Kind::Character ? characters : statics;
  ref.listIndex = list.size();
  list.push_back(&ref);
  return ref;
}

void PhysicsWorld::Impl::insertObject(PhysicsEntry& e) {
  // Set before the object enters the world, because adding it can make pairs at once and
  // PairFilter looks up the entries of both sides.
  e.object->setUserPointer(&e);
  const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
  if (btRigidBody* b = e.rigid()) {
    world->addRigidBody(b, group, mask);
  } else if (e.isStaticKind()) {
    // Asleep, so that sleeping bodies are never tested against it; awake for its first step, so that what
    // sleeps inside it when it appears is found there.
    bullet.addStatic(*e.object, group, mask);
    wakeForStep(e);
  } else {
    world->addCollisionObject(e.object.get(), group, mask);
  }
}

// The flag keeps an entry from being listed twice for one step. The list holds ids, since an entry
// may be removed before sleepStatics runs.
void PhysicsWorld::Impl::wakeForStep(PhysicsEntry& e) {
  if (e.awakeForStep) return;
  e.awakeForStep = true;
  e.object->forceActivationState(ACTIVE_TAG);
  wokenStatics.push_back(e.id);
}

void PhysicsWorld::Impl::sleepStatics() {
  for (uint32_t id : wokenStatics)
    if (PhysicsEntry* e = find(id); e && e->awakeForStep) {
      e->awakeForStep = false;
      e->object->forceActivationState(ISLAND_SLEEPING);
    }
  wokenStatics.clear();
}

void PhysicsWorld::Impl::removeEntry(uint32_t id, bool deliverExits) {
  PhysicsEntry* e = find(id);
  if (!e || e->removed) return;
  // From here on a second call for this id returns at once, and rays pass the entry by.
  e->removed = true;
  // Leaving Bullet ends the entry's manifolds; those reports are silenced and forget settles its
  // contacts instead, as deliverExits asks.
  contacts.quiet = true;
  if (btRigidBody* b = e->rigid())
    world->removeRigidBody(b);
  else
    world->removeCollisionObject(e->object.get());
  contacts.quiet = false;
  contacts.forget(*e, deliverExits);
  if (e->ownerBody && e->ownerBody != e->id)
    if (PhysicsEntry* carrier = find(e->ownerBody)) std::erase(carrier->riders, id);

  // What rode on it looks for a new place at the next flush.
  if (e->kind == Kind::Body) {
    for (auto& h : e->parts)
      if (Collider* c = h.get()) {
        // flushPending skips a collider whose entryId is set, so it is cleared before queueing.
        c->entryId = 0;
        pending.push_back(h);
      }
  }
  if (e->kind == Kind::Body || e->kind == Kind::Character) {
    std::vector<uint32_t> riders;
    // Swapped out first, because removing a rider erases its id from this entry's riders, which
    // would disturb the loop.
    riders.swap(e->riders);
    for (uint32_t r : riders) {
      PhysicsEntry* s = find(r);
      if (!s) continue;
      Handle<Collider> h = s->collider;
      removeEntry(r, deliverExits);
      if (Collider* c = h.get()) {
        c->entryId = 0;
        pending.push_back(h);
      }
    }
  }

  // Unlink and free.
  auto& list = e->kind == Kind::Body ? bodies : e->kind == Kind::Character ? characters : statics;
  size_t i = e->listIndex;
  if (i < list.size() && list[i] == e) {
    // The last entry fills the gap: taking A from [A, B, C] leaves [C, B], with C's listIndex now
    // 0. The order of the list therefore changes.
    list[i] = list.back();
    list[i]->listIndex = i;
    list.pop_back();
  }
  entries[id & kSlotMask].reset();
  freeSlots.push_back(id & kSlotMask);
}

void PhysicsWorld::Impl::flushPending() {
  if (pending.empty() && !shapesDirty) return;
  std::vector<Handle<Collider>> todo;
  todo.swap(pending);
  for (auto& h : todo) {
    Collider* c = h.get();
    if (!c || c->entryId || !c->isActiveAndEnabled()) continue;
    attachCollider(*c);
  }
  // Shapes are rebuilt after the attaching, so a body that gained several colliders is rebuilt
  // once.
  shapesDirty = false;
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i]->shapeDirty) rebuildBodyShape(*bodies[i]);
}

void PhysicsWorld::Impl::attachCollider(Collider& c) {
  // The nearest enabled rigid body or character mover on its object or above it carries it.
  PhysicsEntry* owner = nullptr;
  // A body or mover without an entry is passed over and the search goes on upwards; on one object
  // the body comes before the mover.
  for (Object* o = &c.object(); o && !owner; o = o->transform().parent()) {
    if (auto* rb = o->get<RigidBody>(); rb && rb->entryId) owner = find(rb->entryId);
    if (!owner)
      if (auto* cc = o->get<CharacterController>(); cc && cc->entryId) owner = find(cc->entryId);
  }
  if (!c.isTrigger && owner && owner->kind == Kind::Body) {
    owner->parts.push_back(c.handleAs<Collider>());
    owner->shapeDirty = true;
    shapesDirty = true;
    ++owner->sideVersion;
    // Parts share the body's id, so a set entryId does not mean that the collider has an entry of
    // its own; the entry's kind tells.
    c.entryId = owner->id;
    return;
  }
  if (!c.isTrigger && owner && owner->kind == Kind::Character) {
    // A character mover is its own capsule; solid colliders beside it stay out of the world so that it
    // does not stand inside them.
    return;
  }
  PhysicsEntry& e = addEntry(c.isTrigger ? Kind::Trigger : Kind::Static);
  Transform& t = c.object().transform();
  ColliderShapeDesc d = c.shapeDesc();
  glm::vec3 scale = absScale(t);
  e.shape = makeShape(d, scale);
  e.centerOffset = shapeOffset(c, d, scale);
  e.placed = c.object().handle();
  e.collider = c.handleAs<Collider>();
  if (owner) {
    owner->riders.push_back(e.id);
    e.ownerBody = owner->id;
    e.bodyObject = owner->placed;
    e.body = owner->body;
    e.root = owner->placed;
  } else {
    e.root = e.placed;
  }
  auto co = std::make_unique<btCollisionObject>();
  co->setCollisionShape(e.shape.get());
  int flags = co->getCollisionFlags();
  if (e.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A carried trigger moves with its carrier and so is kinematic; an object without a carrier is
  // static.
  flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  co->setCollisionFlags(flags);
  if (owner) co->setActivationState(DISABLE_DEACTIVATION);
  co->setWorldTransform(toBt(t.position() + t.rotation() * e.centerOffset, t.rotation()));
  e.syncedVersion = t.version();
  e.object = std::move(co);
  insertObject(e);
  c.entryId = e.id;
}

void PhysicsWorld::Impl::rebuildBodyShape(PhysicsEntry& e) {
  e.shapeDirty = false;
  btRigidBody* b = e.rigid();
  Object* bo = e.placed.get();
  if (!b || !bo) return;
  ++e.sideVersion;
  // Drop parts that are gone.
  std::erase_if(e.parts, [&](const Handle<Collider>& h) {
    Collider* c = h.get();
    return !c || c->entryId != e.id || !c->isActiveAndEnabled();
  });
  Transform& bt = bo->transform();
  glm::quat invRot = glm::inverse(bt.rotation());
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  // One collider centred on the body needs no compound; rays then report part -1, which hitOf
  // turns into parts[0]. Other cases, a body with no parts among them, get a compound.
  if (e.parts.size() == 1 && &e.parts[0]->object() == bo && e.parts[0]->center == glm::vec3(0.0f) &&
      e.parts[0]->shapeDesc().offset == glm::vec3(0.0f)) {
    shape = makeShape(e.parts[0]->shapeDesc(), absScale(bt));
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.parts.size()));
    for (auto& h : e.parts) {
      Collider& c = *h;
      Transform& ct = c.object().transform();
      ColliderShapeDesc d = c.shapeDesc();
      glm::vec3 scale = absScale(ct);
      auto child = makeShape(d, scale);
      glm::quat relRot = invRot * ct.rotation();
      // Child poses are relative to the body: with an unrotated body at (10, 0, 0), a collider
      // whose middle is at (10, 2, 0) becomes (0, 2, 0).
      glm::vec3 relPos = invRot * (ct.position() + ct.rotation() * shapeOffset(c, d, scale) - bt.position());
      compound->addChildShape(toBt(relPos, relRot), child.get());
      children.push_back(std::move(child));
    }
    shape = std::move(compound);
  }
  // The cached pairs hold contacts made for the old shape. They are dropped silently, since a
  // change of shape is not a contact ending.
  contacts.quiet = true;
  world->getPairCache()->cleanProxyFromPairs(b->getBroadphaseHandle(), bullet.dispatcher.get());
  contacts.quiet = false;
  // The body points to the new shape before the assignments below free the old one and its
  // children.
  b->setCollisionShape(shape.get());
  e.shape = std::move(shape);
  e.childShapes = std::move(children);
  e.mass = -1.0f;  // recompute the mass properties with the new shape
  syncBody(e, 0.0f);
  world->updateSingleAabb(b);
  b->activate(true);
}

void PhysicsWorld::Impl::syncBody(PhysicsEntry& e, float dt) {
  RigidBody* rb = e.body.get();
  Object* o = e.placed.get();
  btRigidBody* b = e.rigid();
  if (!rb || !o || !b) return;
  (void)dt;
  if (rb->mass != e.mass || rb->isKinematic != e.kinematic || rb->useGravity != e.gravity ||
      rb->freezeRotation != e.frozenRotation) {
    bool wasKinematic = e.kinematic;
    e.mass = rb->mass;
    e.kinematic = rb->isKinematic;
    e.gravity = rb->useGravity;
    e.frozenRotation = rb->freezeRotation;
    int flags =
        b->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (e.kinematic) {
      b->setMassProps(0.0f, btVector3(0, 0, 0));
      // setMassProps with zero mass marks the body static, so the flags are set after it to leave
      // it kinematic.
      b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
      b->setActivationState(DISABLE_DEACTIVATION);
    } else {
      // The floor matters because Bullet takes a mass of zero as static.
      float m = std::max(1e-4f, e.mass);
      btVector3 inertia(0, 0, 0);
      auto* compound = dynamic_cast<btCompoundShape*>(e.shape.get());
      if (compound && compound->getNumChildShapes() == 0)
        inertia = btVector3(0.1f, 0.1f, 0.1f) * m;  // no collider yet: a small ball's inertia
      else
        e.shape->calculateLocalInertia(m, inertia);
      b->setMassProps(m, inertia);
      b->setCollisionFlags(flags);
      // Bullet ignores setActivationState while deactivation is disabled, so leaving the kinematic
      // state needs the forced call.
      if (wasKinematic || b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
      b->activate(true);
    }
    // Keeps the world from overwriting the gravity set per body.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Comes after setMassProps, because Bullet stores gravity as a force, multiplied by the mass
    // at the time of the call.
    b->setGravity(e.gravity && !e.kinematic ? world->getGravity() : btVector3(0, 0, 0));
    b->setAngularFactor(e.frozenRotation ? 0.0f : 1.0f);
    b->updateInertiaTensor();
  }
  if (rb->drag != e.drag || rb->angularDrag != e.angularDrag) {
    e.drag = rb->drag;
    e.angularDrag = rb->angularDrag;
    b->setDamping(dampingForDrag(e.drag, Engine::kFixedStep), dampingForDrag(e.angularDrag, Engine::kFixedStep));
  }
  uint64_t v = o->transform().version();
  if (v != e.syncedVersion) {
    // Moved from outside (or, for a kinematic body, its object moved): the body goes there. Bullet reads a
    // kinematic body's velocity from the pose change over the step.
    Transform& t = o->transform();
    btTransform pose = toBt(t.position(), t.rotation());
    b->setWorldTransform(pose);
    if (!e.kinematic) {
      // The interpolation pose moves too, so that the jump is not read as motion; a kinematic body
      // keeps the old one, from which Bullet derives its velocity.
      b->setInterpolationWorldTransform(pose);
      b->activate(true);
    }
    e.syncedVersion = v;
  }
}

void PhysicsWorld::Impl::syncStatic(PhysicsEntry& e) {
  Object* o = e.placed.get();
  if (!o) return;
  Transform& t = o->transform();
  uint64_t v = t.version();
  if (v == e.syncedVersion) return;
  e.syncedVersion = v;
  e.object->setWorldTransform(toBt(t.position() + t.rotation() * e.centerOffset, t.rotation()));
  // Riders and character movers are awake: Bullet refreshes their bounds in the step. A static that moved
  // is awake for the step, so that what sleeps where it went (or where it left) feels it.
  if (!e.isStaticKind()) return;
  world->updateSingleAabb(e.object.get());
  wakeForStep(e);
}

void PhysicsWorld::Impl::writeBack() {
  for (PhysicsEntry* e : bodies) {
    if (e->kinematic) continue;
    btRigidBody* b = e->rigid();
    if (!b->isActive()) continue;
    Object* o = e->placed.get();
    if (!o) continue;
    const btTransform& pose = b->getWorldTransform();
    Transform& t = o->transform();
    // With rotation frozen, the object's own rotation stays as it is instead of taking on rounding
    // from a trip through Bullet's matrix.
    if (e->frozenRotation)
      t.setPosition(toGlm(pose.getOrigin()));
    else
      t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
    // Takes the version that this very write produced; otherwise the next step would see an
    // outside move and push the pose back into Bullet.
    e->syncedVersion = t.version();
  }
}

// ------------------------------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float dt) {
  Impl& w = *impl_;
  w.flushPending();
  // Most bodies neither moved from outside nor had a field written: that is checked here, without a call,
  // so that the checks of many bodies overlap.
  for (size_t i = 0; i < w.bodies.size(); ++i) {
    PhysicsEntry& e = *w.bodies[i];
    const RigidBody* rb = e.body.get();
    const Object* o = e.placed.get();
    // These comparisons mirror syncBody's; a setting added there and not here would go unnoticed
    // until another one changes.
    if (rb && o && rb->mass == e.mass && rb->isKinematic == e.kinematic && rb->useGravity == e.gravity &&
        rb->freezeRotation == e.frozenRotation && rb->drag == e.drag && rb->angularDrag == e.angularDrag &&
        o->transform().version() == e.syncedVersion)
      continue;
    w.syncBody(e, dt);
  }
  for (size_t i = 0; i < w.statics.size(); ++i) w.syncStatic(*w.statics[i]);
  for (size_t i = 0; i < w.characters.size(); ++i) w.syncStatic(*w.characters[i]);
  // With zero substeps Bullet advances once by exactly dt, with no clock of its own and no
  // interpolation.
  w.world->stepSimulation(dt, 0, dt);
  w.sleepStatics();
  ++w.stepCount;
  w.writeBack();
  // Comes after the write-back, so that whatever it calls finds the poses of this step.
  w.contacts.dispatch();
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world->getGravity()); }

// Bodies opt out of world gravity in syncBody, so the new value is handed to them here. Kinematic
// bodies and those with gravity off take it up when syncBody next applies a change in their
// settings. A sleeping body is not woken.
void PhysicsWorld::setGravity(glm::vec3 g) {
  impl_->world->setGravity(toBt(g));
  for (PhysicsEntry* e : impl_->bodies)
    if (e->gravity && !e->kinematic) e->rigid()->setGravity(toBt(g));
}

uint64_t PhysicsWorld::stepCount() const { return impl_->stepCount; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

// The carrier is looked for at the flush, so a body that joins the world after its collider but
// before the flush still carries it.
void PhysicsWorld::colliderEnabled(Collider& c) { impl_->pending.push_back(c.handleAs<Collider>()); }

void PhysicsWorld::colliderDisabled(Collider& c) {
  Impl& w = *impl_;
  if (!c.entryId) return;  // still waiting: the flush skips it
  uint32_t id = c.entryId;
  c.entryId = 0;
  PhysicsEntry* e = w.find(id);
  if (!e) return;
  // The id is the body's, so removing the entry would take the body out along with its other
  // parts.
  if (e->kind == Kind::Body) {
    e->shapeDirty = true;  // the part leaves at the next flush
    w.shapesDirty = true;
    return;
  }
  w.removeEntry(id, true);
}

}  // namespace hc
