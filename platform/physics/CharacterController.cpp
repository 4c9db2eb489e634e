#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletBridge.h"

namespace hc {

namespace {

// Sweeps skip trigger volumes and everything of the mover's own object.
struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
  Sweep(const btVector3& from, const btVector3& to, SlotId root, btVector3 motion)
      : ClosestConvexResultCallback(from, to), root(root), motion(motion) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    auto* e = PhysicsWorld::Impl::entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return e && !e->isTrigger() && !(e->root.id() == root);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface we are moving away from, or only along (a wall beside us when we step up or down), does not
    // stop us: we touch it from inside a skin's width, and its normal is square to the motion.
    if (n.dot(motion) >= -0.01f * motion.length() * n.length()) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  // A hit worked out here rather than by Bullet, at `fraction` of the sweep, kept when it is the nearest.
  void offer(const btCollisionObject* o, btScalar fraction, const btVector3& n) {
    if (fraction >= m_closestHitFraction || n.dot(motion) >= -0.01f * motion.length() * n.length()) return;
    m_closestHitFraction = fraction;
    m_hitCollisionObject = o;
    m_hitNormalWorld = n;
    m_hitPointWorld = m_convexFromWorld.lerp(m_convexToWorld, fraction);
  }
  SlotId root;
  btVector3 motion;
};

// The solid things near the mover, from one look in the broadphase: its overlap test and every sweep of one
// move are made against these, rather than each searching the whole broadphase.
struct Nearby : btBroadphaseAabbCallback {
  explicit Nearby(SlotId root) : root(root) { found.clear(); }
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* e = PhysicsWorld::Impl::entryOf(o);
    if (e && !e->removed && !e->isTrigger() && !(e->root.id() == root)) found.push_back(o);
    return true;
  }
  void gather(btCollisionWorld& w, glm::vec3 centre, glm::vec3 half) {
    found.clear();
    w.getBroadphase()->aabbTest(toBt(centre - half), toBt(centre + half), *this);
  }
  SlotId root;
  static thread_local std::vector<btCollisionObject*> found;  // kept from move to move: no allocation
};
thread_local std::vector<btCollisionObject*> Nearby::found;

// A box turned about the vertical only (the ground, buildings, kerbs): the mover's capsule meets it here in
// closed form. The capsule's centre moving against the box is a point moving against the box grown by the
// capsule's half segment upwards and downwards and rounded by its radius.
struct UprightBox {
  btTransform xf;
  btVector3 inner;  // half extents of the box grown by the capsule's half segment in its up axis

  static bool of(const btCollisionObject& o, btScalar halfSegment, UprightBox& out) {
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    out.xf = o.getWorldTransform();
    if (std::abs(out.xf.getBasis()[1][1]) < 0.99999f) return false;
    out.inner = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin() + btVector3(0, halfSegment, 0);
    return true;
  }
  // How far the point `local` (in the box's axes) is outside the grown box, squared.
  btScalar outside2(const btVector3& local) const {
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
      btScalar d = std::abs(local[i]) - inner[i];
      if (d > 0) d2 += d * d;
    }
    return d2;
  }
  // True when a capsule of radius r centred at `at` stays clear of the box.
  bool clear(const btVector3& at, btScalar r) const { return outside2(xf.invXform(at)) >= r * r; }

  enum class Sweep { Miss, Hit, Unsure };
  // The capsule of radius r moving from `from` by `motion`: where it first touches a face of the box. Unsure
  // when it starts within reach of the box or would first touch an edge or a corner (Bullet decides those).
  Sweep sweep(const btVector3& from, const btVector3& motion, btScalar r, btScalar& fraction, btVector3& n) const {
    const btVector3 p = xf.invXform(from);
    if (outside2(p) <= r * r) return Sweep::Unsure;
    const btVector3 d = xf.getBasis().transpose() * motion;
    double enter = 0, leave = 1;
    int axis = -1;
    double side = 0;
    for (int i = 0; i < 3; ++i) {
      const double h = inner[i] + r;
      if (std::abs(d[i]) < 1e-12) {
        if (p[i] < -h || p[i] > h) return Sweep::Miss;
        continue;
      }
      double t0 = (-h - p[i]) / d[i], t1 = (h - p[i]) / d[i];
      double s = -1;
      if (t0 > t1) std::swap(t0, t1), s = 1;
      if (t0 > enter) enter = t0, axis = i, side = s;
      leave = std::min(leave, t1);
      if (enter > leave) return Sweep::Miss;
    }
    if (axis < 0) return Sweep::Unsure;
    // On the flat part of the grown face only when the other two axes are within the box there.
    for (int i = 0; i < 3; ++i)
      if (i != axis && std::abs(p[i] + d[i] * enter) > inner[i]) return Sweep::Unsure;
    btVector3 local(0, 0, 0);
    local[axis] = static_cast<btScalar>(side);
    n = xf.getBasis() * local;
    fraction = static_cast<btScalar>(enter);
    return Sweep::Hit;
  }
};

// The way out of a box for a capsule of radius `r` and half height `hh` (caps included) whose centre `at` is
// inside it: the shortest of the box's four sides and its top. Never through its floor: from inside a
// building standing on the ground that way leads through the ground. False when the box is not upright or
// the centre is outside it (a head against a ceiling is pushed down as Bullet says).
bool outOfBox(const btBoxShape& box, const btTransform& xf, const btVector3& at, btScalar r, btScalar hh,
              btVector3& out) {
  const btMatrix3x3& basis = xf.getBasis();
  btVector3 up = basis.getColumn(1);
  if (std::abs(up.y()) < 0.99f) return false;
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 p = xf.invXform(at);
  if (std::abs(p.x()) > half.x() || std::abs(p.y()) > half.y() || std::abs(p.z()) > half.z()) return false;
  const btScalar upSign = up.y() > 0 ? 1 : -1;
  struct Way {
    btScalar distance;
    btVector3 local;
  };
  const Way ways[5] = {{half.x() - p.x() + r, {1, 0, 0}},
                       {half.x() + p.x() + r, {-1, 0, 0}},
                       {half.z() - p.z() + r, {0, 0, 1}},
                       {half.z() + p.z() + r, {0, 0, -1}},
                       {half.y() - upSign * p.y() + hh, {0, upSign, 0}}};
  const Way* best = &ways[0];
  for (const Way& w : ways)
    if (w.distance < best->distance) best = &w;
  out = basis * best->local * std::max<btScalar>(0, best->distance);
  return true;
}

struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const btCollisionObject* self, SlotId root, btScalar radius, btScalar halfHeight)
      : self(self), root(root), radius(radius), halfHeight(halfHeight) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    auto* e = PhysicsWorld::Impl::entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return e && !e->isTrigger() && !(e->root.id() == root);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    float depth = cp.getDistance();
    if (depth >= 0) return 0;
    // The normal on B points from B towards A.
    const bool selfIsA = a->getCollisionObject() == self;
    btVector3 n = selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btVector3 want = n * -depth;
    if (want.y() < -0.5f * want.length()) {
      // Pushed down, out through the floor of a box we stand in: out of its side or over its top instead.
      const btCollisionObjectWrapper* other = selfIsA ? b : a;
      const btCollisionShape* shape = other->getCollisionShape();
      btVector3 way;
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
          outOfBox(*static_cast<const btBoxShape*>(shape), other->getWorldTransform(),
                   self->getWorldTransform().getOrigin(), radius, halfHeight, way))
        want = way;
    }
    if (want.length2() > push.length2()) push = want;
    return 0;
  }
  const btCollisionObject* self;
  SlotId root;
  btScalar radius, halfHeight;
  btVector3 push{0, 0, 0};
};

}  // namespace

void CharacterController::onEnable() {
  world = scene().system<PhysicsWorld>();
  if (!world) return;
  PhysicsWorld::Impl& w = world->impl();
  PhysicsEntry& e = w.addEntry(PhysicsEntry::Kind::Character);
  e.placed = object().handle();
  e.root = e.placed;
  e.character = handleAs<CharacterController>();
  e.ownerBody = e.id;
  float r = std::max(0.01f, radius);
  e.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, height - 2.0f * r));
  e.centerOffset = center;
  auto co = std::make_unique<btCollisionObject>();
  co->setCollisionShape(e.shape.get());
  co->setCollisionFlags(co->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  co->setActivationState(DISABLE_DEACTIVATION);
  Transform& t = transform();
  co->setWorldTransform(toBt(t.position() + center, glm::quat(1, 0, 0, 0)));
  e.syncedVersion = t.version();
  e.object = std::move(co);
  w.insertObject(e);
  entryId = e.id;
}

void CharacterController::onDisable() {
  if (world && entryId) world->impl().removeEntry(entryId, true);
  entryId = 0;
  world = nullptr;
  isGrounded = false;
  velocity = glm::vec3(0.0f);
}

unsigned CharacterController::Move(glm::vec3 displacement) {
  if (!isActiveAndEnabled() || !world || !entryId) return None;
  PhysicsWorld::Impl& w = world->impl();
  PhysicsEntry* e = w.find(entryId);
  if (!e) return None;
  w.flushPending();
  btCollisionWorld& cw = *w.world;
  float r = std::max(0.01f, radius);
  btCapsuleShape capsule(r, std::max(0.0f, height - 2.0f * r));
  SlotId root = object().handle().id();
  const float skin = std::max(0.001f, skinWidth);
  const float minFloorY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 89.0f)));
  const btScalar halfSegment = std::max(0.0f, 0.5f * height - r);

  Transform& t = transform();
  glm::vec3 start = t.position() + center;
  glm::vec3 pos = start;
  unsigned flags = None;
  bool grounded = false;

  // Sweeps the capsule from `pos` along `d`; returns the fraction travelled before a hit and its normal.
  auto sweep = [&](glm::vec3 from, glm::vec3 d, glm::vec3& normal) -> float {
    float len = glm::length(d);
    if (len < 1e-6f) return 1.0f;
    btTransform a = toBt(from, glm::quat(1, 0, 0, 0)), b = toBt(from + d, glm::quat(1, 0, 0, 0));
    Sweep cb(a.getOrigin(), b.getOrigin(), root, toBt(d));
    const btVector3 motion = toBt(d);
    for (btCollisionObject* o : Nearby::found) {
      UprightBox box;
      if (UprightBox::of(*o, halfSegment, box)) {
        btScalar fraction;
        btVector3 hitNormal;
        auto k = box.sweep(a.getOrigin(), motion, r, fraction, hitNormal);
        if (k == UprightBox::Sweep::Miss) continue;
        if (k == UprightBox::Sweep::Hit) {
          cb.offer(o, fraction, hitNormal);
          continue;
        }
      }
      btCollisionWorld::objectQuerySingle(&capsule, a, b, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0.0f);
    }
    if (!cb.hasHit()) return 1.0f;
    normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    return cb.m_closestHitFraction;
  };
  // Moves along `d` up to the first hit, keeping a skin's width from it.
  auto advance = [&](glm::vec3 d, glm::vec3& normal) -> bool {
    float len = glm::length(d);
    if (len < 1e-6f) return false;
    float f = sweep(pos, d, normal);
    if (f >= 1.0f) {
      pos += d;
      return false;
    }
    float go = std::max(0.0f, f * len - skin);
    pos += d / len * go;
    return true;
  };

  // Everything the capsule can reach in this move: its own bounds grown by every way it may go.
  const float reach = 2.0f * std::max(0.0f, stepOffset) + std::abs(displacement.x) + std::abs(displacement.y) +
                      std::abs(displacement.z) + 4.0f * skin + 0.1f;
  const glm::vec3 bounds = glm::vec3(r, r + halfSegment, r) + glm::vec3(reach);
  Nearby nearby(root);
  nearby.gather(cw, pos, bounds);

  // Out of anything we stand inside (something moved into us, or we were placed there). What is clearly
  // clear of the capsule is not asked.
  e->object->setWorldTransform(toBt(pos, glm::quat(1, 0, 0, 0)));
  for (int i = 0; i < 4; ++i) {
    Overlaps ov(e->object.get(), root, r, std::max(r, 0.5f * height));
    const btVector3 at = toBt(pos);
    for (btCollisionObject* o : Nearby::found) {
      UprightBox box;
      if (UprightBox::of(*o, halfSegment, box) && box.clear(at, r)) continue;
      cw.contactPairTest(e->object.get(), o, ov);
    }
    if (ov.push.length2() < 1e-8f) break;
    pos += toGlm(ov.push) * 1.01f;
    e->object->setWorldTransform(toBt(pos, glm::quat(1, 0, 0, 0)));
    nearby.gather(cw, pos, bounds);
  }

  glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
  float vertical = displacement.y;
  bool walking = glm::length(horizontal) > 1e-6f;
  glm::vec3 n;

  // 1. Up: the step height (when walking) and any upward part of the displacement.
  float stepUp = walking ? std::max(0.0f, stepOffset) : 0.0f;
  float wantUp = stepUp + std::max(0.0f, vertical);
  float didUp = 0.0f;
  if (wantUp > 0.0f) {
    float before = pos.y;
    if (advance(glm::vec3(0, wantUp, 0), n) && vertical > 0.0f && pos.y - before < stepUp + vertical - skin)
      flags |= Above;
    didUp = pos.y - before;
  }
  float steppedUp = std::min(didUp, stepUp);

  // 2. Across, sliding along what is in the way.
  glm::vec3 remaining = horizontal;
  for (int i = 0; i < 4 && glm::length(remaining) > 1e-5f; ++i) {
    glm::vec3 before = pos;
    if (!advance(remaining, n)) break;
    float done = glm::length(pos - before);
    float len = glm::length(remaining);
    glm::vec3 left = remaining * std::max(0.0f, 1.0f - done / len);
    glm::vec3 plane = n;
    if (n.y < minFloorY) {
      // A wall or a slope too steep to walk: slide along it without climbing.
      flags |= Sides;
      plane = glm::vec3(n.x, 0.0f, n.z);
      float pl = glm::length(plane);
      if (pl < 1e-4f) break;
      plane /= pl;
    }
    remaining = left - plane * glm::dot(left, plane);
    if (n.y < minFloorY) remaining.y = 0.0f;
  }

  // 3. Down: back by the step, and by any downward part; a little farther to feel the ground.
  float wantDown = steppedUp + std::max(0.0f, -vertical) + (didUp > steppedUp ? 0.0f : 0.0f);
  float probe = wantDown + 2.0f * skin + 0.05f;
  float f = sweep(pos, glm::vec3(0, -probe, 0), n);
  if (f < 1.0f) {
    float hitAt = f * probe;
    pos.y -= std::min(wantDown, std::max(0.0f, hitAt - skin));
    if (n.y >= minFloorY) {
      grounded = true;
      flags |= Below;
    } else {
      flags |= Sides;
    }
  } else {
    pos.y -= wantDown;
  }

  e->object->setWorldTransform(toBt(pos, glm::quat(1, 0, 0, 0)));
  w.world->updateSingleAabb(e->object.get());
  t.setPosition(pos - center);
  e->syncedVersion = t.version();
  float dt = engine().deltaTime();
  velocity = dt > 0.0f ? (pos - start) / dt : glm::vec3(0.0f);
  isGrounded = grounded;
  collisionFlags = flags;
  return flags;
}

unsigned CharacterController::SimpleMove(glm::vec3 speed) {
  float dt = engine().deltaTime();
  fallSpeed_ = isGrounded ? 0.0f : fallSpeed_ + 9.81f * dt;
  return Move(glm::vec3(speed.x, -std::max(fallSpeed_, 1.0f), speed.z) * dt);
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
  t.field("radius", &CharacterController::radius).field("height", &CharacterController::height);
  t.field("center", &CharacterController::center).field("stepOffset", &CharacterController::stepOffset);
  t.field("slopeLimit", &CharacterController::slopeLimit).field("skinWidth", &CharacterController::skinWidth);
  t.single();
}

}  // namespace hc
