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
using EventKind = PhysicsWorld::Impl::EventKind;

// Bullet reports manifolds that gain their first point and lose their last one through two process-wide
// hooks; each of our collision objects carries its entry, whose world takes the report. Objects of other
// Bullet worlds (the benchmark's raw one) carry none and are ignored.
void contactStarted(btPersistentManifold* const& m) {
  PhysicsEntry* a = PhysicsWorld::Impl::entryOf(m->getBody0());
  PhysicsEntry* b = PhysicsWorld::Impl::entryOf(m->getBody1());
  if (a && b && a->world == b->world) a->world->onContactStarted(m);
}
void contactEnded(btPersistentManifold* const& m) {
  PhysicsEntry* a = PhysicsWorld::Impl::entryOf(m->getBody0());
  PhysicsEntry* b = PhysicsWorld::Impl::entryOf(m->getBody1());
  if (a && b && a->world == b->world) a->world->onContactEnded(m);
}

// Pairs that can never matter are never made: two static things, and the parts of one body or character.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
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

bool isDynamicBody(const PhysicsEntry& e) { return e.kind == Kind::Body && !e.kinematic; }

glm::vec3 absScale(const Transform& t) { return glm::abs(t.lossyScale()); }

std::unique_ptr<btCollisionShape> makeShape(const ColliderShapeDesc& d, glm::vec3 scale) {
  switch (d.kind) {
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(std::max(1e-3f, d.radius * std::max({scale.x, scale.y, scale.z})));
    case ColliderShape::Capsule: {
      float r = std::max(1e-3f, d.radius * std::max(scale.x, scale.z));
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

// Ray queries. Bullet's broadphase finds the colliders whose bounds the ray crosses; the exact hit on each is
// then worked out here in double precision, because Bullet's convex casts lose hits and millimetres on
// large boxes and on long rays (a 100,000-unit ray keeps only about a centimetre in a float fraction).
struct RayCandidates : btCollisionWorld::RayResultCallback {
  explicit RayCandidates(bool triggers) : hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* e = PhysicsWorld::Impl::entryOf(o);
    if (e && (hitTriggers || !e->isTrigger())) found.push_back(o);
    return false;  // the narrow phase is ours
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
  bool hitTriggers;
  mutable std::vector<const btCollisionObject*> found;
};

struct ExactRay {
  glm::dvec3 origin, dir;  // dir is a unit vector
  double reach;
};

struct ExactHit {
  double t = 0;
  glm::dvec3 normal{0, 1, 0};
  int part = -1;
};

glm::dvec3 toD(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The ray in a shape's own frame: its origin and direction.
void toLocal(const btTransform& xf, const ExactRay& ray, glm::dvec3& o, glm::dvec3& d) {
  const btMatrix3x3& b = xf.getBasis();
  glm::dvec3 rel = ray.origin - toD(xf.getOrigin());
  for (int i = 0; i < 3; ++i) {
    glm::dvec3 axis = toD(b.getColumn(i));
    o[i] = glm::dot(rel, axis);
    d[i] = glm::dot(ray.dir, axis);
  }
}

glm::dvec3 toWorldDir(const btTransform& xf, glm::dvec3 v) {
  const btMatrix3x3& b = xf.getBasis();
  return toD(b.getColumn(0)) * v.x + toD(b.getColumn(1)) * v.y + toD(b.getColumn(2)) * v.z;
}

// Entry into a box of half extents h about the origin; a ray starting inside hits nothing.
bool rayBox(glm::dvec3 o, glm::dvec3 d, glm::dvec3 h, double& t, glm::dvec3& n) {
  double tNear = -1e300, tFar = 1e300;
  int axis = -1;
  double sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-15) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    double t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    double s = -1;
    if (t1 > t2) std::swap(t1, t2), s = 1;
    if (t1 > tNear) tNear = t1, axis = i, sign = s;
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0) return false;
  t = tNear;
  n = glm::dvec3(0);
  n[axis] = sign;
  return true;
}

bool raySphere(glm::dvec3 o, glm::dvec3 d, glm::dvec3 c, double r, double& t, glm::dvec3& n) {
  glm::dvec3 m = o - c;
  double b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
  if (cc < 0) return false;  // starts inside
  double disc = b * b - cc;
  if (b > 0 || disc < 0) return false;
  t = -b - std::sqrt(disc);
  n = (o + d * t - c) / r;
  return true;
}

// A capsule about the origin along `up` (0, 1 or 2): a cylinder of half height hh and radius r, capped by
// two spheres.
bool rayCapsule(glm::dvec3 o, glm::dvec3 d, int up, double r, double hh, double& t, glm::dvec3& n) {
  bool any = false;
  double best = 1e300;
  glm::dvec3 bestN{0};
  int a = (up + 1) % 3, b = (up + 2) % 3;
  double qa = d[a] * d[a] + d[b] * d[b];
  if (qa > 1e-15) {
    double qb = o[a] * d[a] + o[b] * d[b];
    double qc = o[a] * o[a] + o[b] * o[b] - r * r;
    double disc = qb * qb - qa * qc;
    if (qc >= 0 && disc >= 0 && qb < 0) {
      double tc = (-qb - std::sqrt(disc)) / qa;
      double y = o[up] + d[up] * tc;
      if (std::abs(y) <= hh) {
        any = true, best = tc;
        glm::dvec3 p = o + d * tc;
        p[up] = 0;
        bestN = p / r;
      }
    }
  }
  for (double side : {-1.0, 1.0}) {
    glm::dvec3 c{0};
    c[up] = side * hh;
    double ts;
    glm::dvec3 ns;
    if (raySphere(o, d, c, r, ts, ns) && ts < best) {
      glm::dvec3 p = o + d * ts;
      if (side * p[up] >= hh) any = true, best = ts, bestN = ns;
    }
  }
  if (!any) return false;
  t = best, n = bestN;
  return true;
}

void rayShape(const btCollisionShape* shape, const btTransform& xf, const ExactRay& ray, int part,
              std::optional<ExactHit>& best) {
  if (auto* compound = dynamic_cast<const btCompoundShape*>(shape)) {
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      rayShape(compound->getChildShape(i), xf * compound->getChildTransform(i), ray, i, best);
    return;
  }
  glm::dvec3 o, d;
  toLocal(xf, ray, o, d);
  double t = 0;
  glm::dvec3 n;
  bool hit = false;
  if (auto* box = dynamic_cast<const btBoxShape*>(shape)) {
    hit = rayBox(o, d, toD(box->getHalfExtentsWithMargin()), t, n);
  } else if (auto* sphere = dynamic_cast<const btSphereShape*>(shape)) {
    hit = raySphere(o, d, glm::dvec3(0), sphere->getRadius(), t, n);
  } else if (auto* capsule = dynamic_cast<const btCapsuleShape*>(shape)) {
    hit = rayCapsule(o, d, capsule->getUpAxis(), capsule->getRadius(), capsule->getHalfHeight(), t, n);
  } else {
    // Any other shape: Bullet's own test on the piece of the ray inside the shape's bounds, short enough
    // to keep its precision.
    btVector3 lo, hi;
    shape->getAabb(xf, lo, hi);
    glm::dvec3 c = (toD(lo) + toD(hi)) * 0.5, h = (toD(hi) - toD(lo)) * 0.5 + 0.01;
    double t0 = 0;
    glm::dvec3 dummy;
    glm::dvec3 rel = ray.origin - c;
    bool inside = std::abs(rel.x) <= h.x && std::abs(rel.y) <= h.y && std::abs(rel.z) <= h.z;
    if (!inside && !rayBox(rel, ray.dir, h, t0, dummy)) return;
    double t1 = std::min(ray.reach, t0 + 2.0 * glm::length(h));
    btVector3 from(btScalar(ray.origin.x + ray.dir.x * t0), btScalar(ray.origin.y + ray.dir.y * t0),
                   btScalar(ray.origin.z + ray.dir.z * t0));
    btVector3 to(btScalar(ray.origin.x + ray.dir.x * t1), btScalar(ray.origin.y + ray.dir.y * t1),
                 btScalar(ray.origin.z + ray.dir.z * t1));
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(shape));
    probe.setWorldTransform(xf);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform fromXf(btQuaternion::getIdentity(), from), toXf(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromXf, toXf, &probe, shape, xf, cb);
    if (!cb.hasHit()) return;
    t = t0 + (t1 - t0) * cb.m_closestHitFraction;
    hit = true;
    if (!best || t < best->t) best = ExactHit{t, glm::normalize(toD(cb.m_hitNormalWorld)), part};
    return;
  }
  if (!hit || t > ray.reach) return;
  if (!best || t < best->t) best = ExactHit{t, glm::normalize(toWorldDir(xf, n)), part};
}

}  // namespace

float dampingForDrag(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  // Bullet scales velocity by (1 - d)^dt each step; we want 1 / (1 + drag dt).
  float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& w) { return *w.impl().world; }

btRigidBody* bulletBody(const RigidBody& rb) {
  if (!rb.world || !rb.entryId) return nullptr;
  PhysicsEntry* e = rb.world->impl().find(rb.entryId);
  return e ? e->rigid() : nullptr;
}

// ------------------------------------------------------------------------------------------ Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o, Scene& s) : owner(o), scene(s) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, -9.81f, 0));
  filter = std::make_unique<PairFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  gContactStartedCallback = contactStarted;
  gContactEndedCallback = contactEnded;
}

PhysicsWorld::Impl::~Impl() {
  removing = true;
  for (auto& [id, e] : entries) {
    if (btRigidBody* b = e->rigid())
      world->removeRigidBody(b);
    else
      world->removeCollisionObject(e->object.get());
  }
  entries.clear();
}

PhysicsEntry& PhysicsWorld::Impl::addEntry(Kind kind) {
  auto e = std::make_unique<PhysicsEntry>();
  e->id = nextId++;
  e->kind = kind;
  e->world = this;
  PhysicsEntry& ref = *e;
  entries[ref.id] = std::move(e);
  auto& list = kind == Kind::Body ? bodies : kind == Kind::Character ? characters : statics;
  ref.listIndex = list.size();
  list.push_back(&ref);
  return ref;
}

void PhysicsWorld::Impl::insertObject(PhysicsEntry& e) {
  e.object->setUserPointer(&e);
  const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
  if (btRigidBody* b = e.rigid())
    world->addRigidBody(b, group, mask);
  else
    world->addCollisionObject(e.object.get(), group, mask);
}

void PhysicsWorld::Impl::removeEntry(uint32_t id, bool deliverExits) {
  PhysicsEntry* e = find(id);
  if (!e || e->removed) return;
  e->removed = true;
  removing = true;
  if (btRigidBody* b = e->rigid())
    world->removeRigidBody(b);
  else
    world->removeCollisionObject(e->object.get());
  removing = false;
  if (e->kind == Kind::Static) ++staticVersion;

  // Trigger pairs it was in: the side that stays is told the other one left.
  std::vector<uint32_t> owed;
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    if (it->second.a == id || it->second.b == id) {
      if (it->second.delivered) owed.push_back(it->second.a == id ? it->second.b : it->second.a);
      it = triggerPairs.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = collisionPairs.begin(); it != collisionPairs.end();) {
    if ((it->first >> 32) == id || (it->first & 0xffffffffu) == id)
      it = collisionPairs.erase(it);
    else
      ++it;
  }
  if (deliverExits && !scene.shuttingDown()) {
    for (uint32_t otherId : owed)
      if (PhysicsEntry* other = find(otherId); other && !other->removed)
        deliver(*other, *e, EventKind::TriggerExit, -1, -1, glm::vec3(0.0f), false);
  }

  // What rode on it looks for a new place at the next flush.
  if (e->kind == Kind::Body) {
    for (auto& h : e->parts)
      if (Collider* c = h.get()) {
        c->entryId = 0;
        pending.push_back(h);
      }
  }
  if (e->kind == Kind::Body || e->kind == Kind::Character) {
    std::vector<uint32_t> riders;
    for (PhysicsEntry* s : statics)
      if (s->ownerBody == id && !s->removed) riders.push_back(s->id);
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
    list[i] = list.back();
    list[i]->listIndex = i;
    list.pop_back();
  }
  entries.erase(id);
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
  shapesDirty = false;
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i]->shapeDirty) rebuildBodyShape(*bodies[i]);
}

void PhysicsWorld::Impl::attachCollider(Collider& c) {
  // The nearest enabled rigid body or character mover on its object or above it carries it.
  PhysicsEntry* owner = nullptr;
  for (Object* o = &c.object(); o && !owner; o = o->transform().parent()) {
    if (auto* rb = o->get<RigidBody>(); rb && rb->entryId) owner = find(rb->entryId);
    if (!owner)
      if (auto* cc = o->get<CharacterController>(); cc && cc->entryId) owner = find(cc->entryId);
  }
  if (!c.isTrigger && owner && owner->kind == Kind::Body) {
    owner->parts.push_back(c.handleAs<Collider>());
    owner->shapeDirty = true;
    shapesDirty = true;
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
  flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  co->setCollisionFlags(flags);
  if (owner) co->setActivationState(DISABLE_DEACTIVATION);
  co->setWorldTransform(toBt(t.position() + t.rotation() * e.centerOffset, t.rotation()));
  e.syncedVersion = t.version();
  e.object = std::move(co);
  insertObject(e);
  c.entryId = e.id;
  if (e.kind == Kind::Static) ++staticVersion;
}

void PhysicsWorld::Impl::rebuildBodyShape(PhysicsEntry& e) {
  e.shapeDirty = false;
  btRigidBody* b = e.rigid();
  Object* bo = e.placed.get();
  if (!b || !bo) return;
  // Drop parts that are gone.
  std::erase_if(e.parts, [&](const Handle<Collider>& h) {
    Collider* c = h.get();
    return !c || c->entryId != e.id || !c->isActiveAndEnabled();
  });
  Transform& bt = bo->transform();
  glm::quat invRot = glm::inverse(bt.rotation());
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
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
      glm::vec3 relPos = invRot * (ct.position() + ct.rotation() * shapeOffset(c, d, scale) - bt.position());
      compound->addChildShape(toBt(relPos, relRot), child.get());
      children.push_back(std::move(child));
    }
    shape = std::move(compound);
  }
  removing = true;
  world->getPairCache()->cleanProxyFromPairs(b->getBroadphaseHandle(), dispatcher.get());
  removing = false;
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
      b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
      b->setActivationState(DISABLE_DEACTIVATION);
    } else {
      float m = std::max(1e-4f, e.mass);
      btVector3 inertia(0, 0, 0);
      auto* compound = dynamic_cast<btCompoundShape*>(e.shape.get());
      if (compound && compound->getNumChildShapes() == 0)
        inertia = btVector3(0.1f, 0.1f, 0.1f) * m;  // no collider yet: a small ball's inertia
      else
        e.shape->calculateLocalInertia(m, inertia);
      b->setMassProps(m, inertia);
      b->setCollisionFlags(flags);
      if (wasKinematic || b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
      b->activate(true);
    }
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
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
  world->updateSingleAabb(e.object.get());
  if (e.kind == Kind::Static) ++staticVersion;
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
    t.setPosition(toGlm(pose.getOrigin()));
    if (!e->frozenRotation) t.setRotation(toGlm(pose.getRotation()));
    e->syncedVersion = t.version();
  }
}

void PhysicsWorld::Impl::onContactStarted(const btPersistentManifold* m) {
  PhysicsEntry* a = entryOf(m->getBody0());
  PhysicsEntry* b = entryOf(m->getBody1());
  if (a->isTrigger() || b->isTrigger()) {
    TriggerPair& p = triggerPairs[key(a->id, b->id)];
    if (!p.a) {
      p.a = std::min(a->id, b->id);
      p.b = std::max(a->id, b->id);
    }
    if (p.manifolds++ == 0 && !p.delivered && !removing) events.push_back({EventKind::TriggerEnter, p.a, p.b, nullptr});
    return;
  }
  if (!isDynamicBody(*a) && !isDynamicBody(*b)) return;
  CollisionPair& p = collisionPairs[key(a->id, b->id)];
  if (p.manifolds++ == 0 && !removing) events.push_back({EventKind::CollisionEnter, a->id, b->id, m});
}

void PhysicsWorld::Impl::onContactEnded(const btPersistentManifold* m) {
  PhysicsEntry* a = entryOf(m->getBody0());
  PhysicsEntry* b = entryOf(m->getBody1());
  uint64_t k = key(a->id, b->id);
  if (a->isTrigger() || b->isTrigger()) {
    auto it = triggerPairs.find(k);
    if (it != triggerPairs.end() && it->second.manifolds > 0) --it->second.manifolds;
    return;
  }
  auto it = collisionPairs.find(k);
  if (it != collisionPairs.end() && --it->second.manifolds <= 0) collisionPairs.erase(it);
  // A collision that started and ended within one step is still reported: its event is already queued
  // and carries its own copy of the contact once read below.
  for (auto& ev : events)
    if (ev.manifold == m) ev.manifold = nullptr;
}

void PhysicsWorld::Impl::deliver(PhysicsEntry& self, PhysicsEntry& other, EventKind kind, int selfPart, int otherPart,
                                 glm::vec3 point, bool stay) {
  auto partOf = [](PhysicsEntry& e, int part) -> Collider* {
    if (e.kind == Kind::Body) {
      if (part >= 0 && static_cast<size_t>(part) < e.parts.size())
        if (Collider* c = e.parts[static_cast<size_t>(part)].get()) return c;
      for (auto& h : e.parts)
        if (Collider* c = h.get()) return c;
      return nullptr;
    }
    return e.collider.get();
  };
  Collider* otherCollider = partOf(other, otherPart);
  Collider* selfCollider = partOf(self, selfPart);

  Contact contact;
  contact.other = otherCollider ? otherCollider->object().handle() : other.placed;
  contact.collider = otherCollider ? otherCollider->handleAs<Component>() : Handle<Component>();
  contact.otherBody = other.kind == Kind::Body || other.kind == Kind::Character ? other.placed : other.bodyObject;
  contact.point = point;
  glm::vec3 vs(0.0f), vo(0.0f);
  if (PhysicsEntry* sb = self.ownerBody ? find(self.ownerBody) : nullptr)
    if (btRigidBody* b = sb->rigid()) vs = toGlm(b->getLinearVelocity());
  if (PhysicsEntry* ob = other.ownerBody ? find(other.ownerBody) : nullptr)
    if (btRigidBody* b = ob->rigid()) vo = toGlm(b->getLinearVelocity());
  contact.relativeVelocity = vs - vo;

  Object* targets[2] = {selfCollider ? &selfCollider->object() : self.placed.get(), nullptr};
  Object* bodyObj = self.kind == Kind::Body || self.kind == Kind::Character ? self.placed.get() : self.bodyObject.get();
  if (bodyObj && bodyObj != targets[0]) targets[1] = bodyObj;
  for (Object* o : targets) {
    if (!o || !o->activeInHierarchy()) continue;
    // By index: a callback may add components to the object.
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      switch (kind) {
        case EventKind::TriggerEnter:
          stay ? c->onTriggerStay(contact) : c->onTriggerEnter(contact);
          break;
        case EventKind::TriggerExit:
          c->onTriggerExit(contact);
          break;
        case EventKind::CollisionEnter:
          c->onCollisionEnter(contact);
          break;
      }
    }
  }
}

void PhysicsWorld::Impl::dispatchEvents() {
  // Read what the manifolds say before any callback can change the world.
  std::vector<Event> todo;
  todo.swap(events);
  for (Event& ev : todo) {
    if (ev.kind != EventKind::CollisionEnter || !ev.manifold) continue;
    const btPersistentManifold* m = ev.manifold;
    if (m->getNumContacts() > 0) {
      const btManifoldPoint& pt = m->getContactPoint(0);
      ev.point = toGlm(pt.getPositionWorldOnB());
      bool swapped = entryOf(m->getBody0())->id != ev.a;
      ev.partA = swapped ? pt.m_index1 : pt.m_index0;
      ev.partB = swapped ? pt.m_index0 : pt.m_index1;
    }
    ev.manifold = nullptr;
  }
  if (scene.shuttingDown()) return;
  dispatching = true;
  for (const Event& ev : todo) {
    PhysicsEntry* a = find(ev.a);
    PhysicsEntry* b = find(ev.b);
    if (!a || !b || a->removed || b->removed) continue;
    if (ev.kind == EventKind::TriggerEnter) {
      auto it = triggerPairs.find(key(ev.a, ev.b));
      if (it == triggerPairs.end() || it->second.delivered) continue;
      it->second.delivered = true;
      it->second.enteredStep = stepCount;
      deliver(*a, *b, EventKind::TriggerEnter, -1, -1, ev.point, false);
      if ((a = find(ev.a)) && (b = find(ev.b)) && !a->removed && !b->removed)
        deliver(*b, *a, EventKind::TriggerEnter, -1, -1, ev.point, false);
    } else if (ev.kind == EventKind::CollisionEnter) {
      deliver(*a, *b, EventKind::CollisionEnter, ev.partA, ev.partB, ev.point, false);
      if ((a = find(ev.a)) && (b = find(ev.b)) && !a->removed && !b->removed)
        deliver(*b, *a, EventKind::CollisionEnter, ev.partB, ev.partA, ev.point, false);
    }
  }
  // Stays and exits: decided first, delivered after, so that callbacks may change the pairs.
  struct Due {
    uint32_t a, b;
    bool exit;
  };
  std::vector<Due> due;
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    TriggerPair& p = it->second;
    if (p.manifolds <= 0) {
      if (p.delivered) due.push_back({p.a, p.b, true});
      it = triggerPairs.erase(it);
      continue;
    }
    if (p.delivered && p.enteredStep < stepCount) due.push_back({p.a, p.b, false});
    ++it;
  }
  for (const Due& d : due) {
    PhysicsEntry* a = find(d.a);
    PhysicsEntry* b = find(d.b);
    if (!a || !b || a->removed || b->removed) continue;
    if (!d.exit) {
      auto it = triggerPairs.find(key(d.a, d.b));
      if (it == triggerPairs.end() || !it->second.delivered) continue;
    }
    EventKind k = d.exit ? EventKind::TriggerExit : EventKind::TriggerEnter;
    deliver(*a, *b, k, -1, -1, glm::vec3(0.0f), !d.exit);
    if ((a = find(d.a)) && (b = find(d.b)) && !a->removed && !b->removed)
      deliver(*b, *a, k, -1, -1, glm::vec3(0.0f), !d.exit);
  }
  dispatching = false;
}

// ------------------------------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float dt) {
  Impl& w = *impl_;
  w.flushPending();
  for (size_t i = 0; i < w.bodies.size(); ++i) w.syncBody(*w.bodies[i], dt);
  for (size_t i = 0; i < w.statics.size(); ++i) w.syncStatic(*w.statics[i]);
  for (size_t i = 0; i < w.characters.size(); ++i) w.syncStatic(*w.characters[i]);
  w.world->stepSimulation(dt, 0, dt);
  ++w.stepCount;
  w.writeBack();
  w.dispatchEvents();
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world->getGravity()); }

void PhysicsWorld::setGravity(glm::vec3 g) {
  impl_->world->setGravity(toBt(g));
  for (PhysicsEntry* e : impl_->bodies)
    if (e->gravity && !e->kinematic) e->rigid()->setGravity(toBt(g));
}

// The hit collider of an entry: the compound part the ray struck on a body, else the entry's own.
RaycastHit PhysicsWorld::Impl::hitOf(PhysicsEntry* e, int part) {
  Collider* c = e->kind == Kind::Body ? (part >= 0 && static_cast<size_t>(part) < e->parts.size()
                                             ? e->parts[static_cast<size_t>(part)].get()
                                         : e->parts.empty() ? nullptr
                                                            : e->parts[0].get())
                                      : e->collider.get();
  RaycastHit hit;
  hit.collider = c ? c->handleAs<Collider>() : Handle<Collider>();
  hit.object = c ? c->object().handle() : e->placed;
  hit.body = e->kind == Kind::Body || e->kind == Kind::Character ? e->placed : e->bodyObject;
  return hit;
}

std::vector<RaycastHit> PhysicsWorld::Impl::castRay(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                    bool hitTriggers, bool all, const Object* past) {
  auto within = [past](const Object* o) {
    for (; o; o = o->transform().parent())
      if (o == past) return true;
    return false;
  };
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return out;
  flushPending();
  ExactRay ray{glm::dvec3(origin), glm::normalize(glm::dvec3(direction)), std::min<double>(maxDistance, kMaxRayLength)};
  glm::dvec3 end = ray.origin + ray.dir * ray.reach;
  btVector3 from = toBt(origin), to(btScalar(end.x), btScalar(end.y), btScalar(end.z));
  RayCandidates candidates(hitTriggers);
  world->rayTest(from, to, candidates);
  for (const btCollisionObject* o : candidates.found) {
    std::optional<ExactHit> h;
    rayShape(o->getCollisionShape(), o->getWorldTransform(), ray, -1, h);
    PhysicsEntry* e = entryOf(o);
    if (!h || !e) continue;
    RaycastHit hit = hitOf(e, h->part);
    if (past && (within(hit.object.get()) || within(hit.body.get()))) continue;
    glm::dvec3 p = ray.origin + ray.dir * h->t;
    hit.point = glm::vec3(p);
    hit.normal = glm::vec3(h->normal);
    hit.distance = static_cast<float>(h->t);
    if (!all && !out.empty()) {
      if (hit.distance < out[0].distance) out[0] = hit;
    } else {
      out.push_back(hit);
    }
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                bool hitTriggers) {
  std::vector<RaycastHit> hits = impl_->castRay(origin, direction, maxDistance, hitTriggers, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<RaycastHit> PhysicsWorld::raycastPast(const Object& own, glm::vec3 origin, glm::vec3 direction,
                                                    float maxDistance, bool hitTriggers) {
  std::vector<RaycastHit> hits = impl_->castRay(origin, direction, maxDistance, hitTriggers, false, &own);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 bool hitTriggers) {
  return impl_->castRay(origin, direction, maxDistance, hitTriggers, true);
}

void PhysicsWorld::staticTriangles(std::vector<float>& vertices, std::vector<int>& triangles) {
  impl_->flushPending();
  for (PhysicsEntry* e : impl_->statics) {
    if (e->kind != Kind::Static) continue;
    Collider* c = e->collider.get();
    Object* o = e->placed.get();
    if (!c || !o) continue;
    Transform& t = o->transform();
    ColliderShapeDesc d = c->shapeDesc();
    glm::vec3 scale = absScale(t);
    glm::vec3 half = d.kind == ColliderShape::Box || d.kind == ColliderShape::Plane ? d.halfExtents * scale
                     : d.kind == ColliderShape::Sphere
                         ? glm::vec3(d.radius * std::max({scale.x, scale.y, scale.z}))
                         : glm::vec3(d.radius * std::max(scale.x, scale.z), d.height * scale.y * 0.5f,
                                     d.radius * std::max(scale.x, scale.z));
    glm::vec3 mid = t.position() + t.rotation() * e->centerOffset;
    glm::quat q = t.rotation();
    int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
      glm::vec3 w = mid + q * corner;
      vertices.insert(vertices.end(), {w.x, w.y, w.z});
    }
    // Six faces as two triangles each, wound so that their normal points out of the box.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
      int quad[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
      auto vert = [&](int idx) {
        return glm::vec3(vertices[static_cast<size_t>(idx) * 3], vertices[static_cast<size_t>(idx) * 3 + 1],
                         vertices[static_cast<size_t>(idx) * 3 + 2]);
      };
      glm::vec3 faceMid = (vert(quad[0]) + vert(quad[2])) * 0.5f;
      glm::vec3 outward = faceMid - mid;
      for (int tri = 0; tri < 2; ++tri) {
        int i0 = quad[0], i1 = quad[1 + tri], i2 = quad[2 + tri];
        glm::vec3 n = glm::cross(vert(i1) - vert(i0), vert(i2) - vert(i0));
        if (glm::dot(n, outward) < 0) std::swap(i1, i2);
        triangles.insert(triangles.end(), {i0, i1, i2});
      }
    }
  }
}

uint64_t PhysicsWorld::staticVersion() const { return impl_->staticVersion; }
uint64_t PhysicsWorld::stepCount() const { return impl_->stepCount; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

void PhysicsWorld::colliderEnabled(Collider& c) { impl_->pending.push_back(c.handleAs<Collider>()); }

void PhysicsWorld::colliderDisabled(Collider& c) {
  Impl& w = *impl_;
  if (!c.entryId) return;  // still waiting: the flush skips it
  uint32_t id = c.entryId;
  c.entryId = 0;
  PhysicsEntry* e = w.find(id);
  if (!e) return;
  if (e->kind == Kind::Body) {
    e->shapeDirty = true;  // the part leaves at the next flush
    w.shapesDirty = true;
    return;
  }
  w.removeEntry(id, true);
}

}  // namespace hc
