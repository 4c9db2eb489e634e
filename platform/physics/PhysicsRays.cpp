// Ray queries. Bullet's broadphase finds the colliders whose bounds the ray crosses; the exact hit on each is
// then worked out here in double precision, because Bullet's convex casts lose hits and millimetres on
// large boxes and on long rays (a 100,000-unit ray keeps only about a centimetre in a float fraction), and
// its ray test misses short rays against very large boxes (a wheel's ray against a city's ground).
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "platform/core/Object.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"

namespace hc {

namespace {

using Kind = PhysicsEntry::Kind;

// Since dir has length one, a parameter t along the ray is a distance in world units and compares
// directly with reach.
struct ExactRay {
  glm::dvec3 origin, dir;  // dir is a unit vector
  double reach;
};

// t is the distance from the ray's origin. part is the index of the compound child that was
// struck, or -1 when the shape is not a compound.
struct ExactHit {
  double t = 0;
  glm::dvec3 normal{0, 1, 0};
  int part = -1;
};

glm::dvec3 toD(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The ray in a shape's own frame: its origin and direction.
void toLocal(const btTransform& xf, const ExactRay& ray, glm::dvec3& o, glm::dvec3& d) {
  // The basis columns are the shape's axes in world space, so the dot products undo the rotation.
  // This relies on a basis without scale, which makeShape puts into the sizes instead; t is then
  // the same in both frames.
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
  // Cuts the ray with three pairs of faces: tNear is the last entry, tFar the first exit, and
  // tNear > tFar is a miss. From (-5, 0, 0) along +x into h = (1, 1, 1), t1 is 4 and t2 is 6, so t
  // = 4 with normal (-1, 0, 0).
  double tNear = -1e300, tFar = 1e300;
  int axis = -1;
  double sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-15) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    double t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    // Going up an axis, the ray enters by the low face, whose normal is negative; going down it,
    // the two distances come out swapped and the normal turns positive.
    double s = -1;
    if (t1 > t2) std::swap(t1, t2), s = 1;
    if (t1 > tNear) tNear = t1, axis = i, sign = s;
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  // A negative tNear means that the box is behind the origin or around it. A start on the face the
  // ray goes in through gives 0 and counts as a hit.
  if (axis < 0 || tNear < 0) return false;
  t = tNear;
  n = glm::dvec3(0);
  n[axis] = sign;
  return true;
}

bool raySphere(glm::dvec3 o, glm::dvec3 d, glm::dvec3 c, double r, double& t, glm::dvec3& n) {
  glm::dvec3 m = o - c;
  // Solves t*t + 2*b*t + cc = 0, with a leading factor of 1 because d is a unit vector. From 5
  // units away, aimed at the centre of a sphere with r = 1: b = -5, cc = 24, disc = 1 and t = 4.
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
  // Seen along its axis the wall is a circle, so it is solved in the other two coordinates. When
  // qa is near zero the ray runs along the axis and can meet just the caps.
  double qa = d[a] * d[a] + d[b] * d[b];
  if (qa > 1e-15) {
    double qb = o[a] * d[a] + o[b] * d[b];
    double qc = o[a] * o[a] + o[b] * o[b] - r * r;
    double disc = qb * qb - qa * qc;
    // A start within the endless cylinder (qc < 0) cannot enter the wall from outside, and qb >= 0
    // means the ray is not coming closer to the axis.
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
      // The half of a cap's sphere that lies inside the cylinder is no surface. With up = 1, r =
      // 0.5 and hh = 1, a ray from y = 5 straight down meets the lower sphere at y = -0.5, which
      // is refused, and the upper one at y = 1.5, so t = 3.5.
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
    // The child index becomes the hit's part and matches the entry's parts list, because
    // rebuildBodyShape adds the children in that order. The calls share best, so the nearest child
    // wins.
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
    // The margin is part of a Bullet box's full size; the half extents without it would come out
    // too small.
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
    // No path through the bounds is longer than their diagonal, twice the length of h. With h =
    // (1, 1, 1) and entry at 50, Bullet tests the piece from 50 to about 53.5.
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
  // The exact tests treat the ray as endless, so its reach is applied here.
  if (!hit || t > ray.reach) return;
  if (!best || t < best->t) best = ExactHit{t, glm::normalize(toWorldDir(xf, n)), part};
}

// Every collider whose bounds the segment crosses and that the filter lets through goes to `visit`, which
// meets it exactly; Bullet's own narrow phase never runs.
template <class Visit>
struct RayCandidates : btCollisionWorld::RayResultCallback {
  RayCandidates(const ExactRayFilter& f, Visit& v) : filter(f), visit(v) {}
  // Bullet asks this before its narrow phase, and visit runs as a side effect of the question. No
  // hit is recorded, so the closest fraction stays at 1 and Bullet does not shorten its search.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    PhysicsEntry* e = PhysicsWorld::Impl::entryOf(o);
    if (!e || e->removed || (!filter.triggers && e->isTrigger()) || (!filter.characters && e->isCharacter()))
      return false;
    // A trigger carried by a body has the body's object as its root, so naming that object in
    // skipRoot leaves the trigger out too.
    if (filter.skipRoot && e->root == filter.skipRoot) return false;
    visit(o, e);
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
  const ExactRayFilter& filter;
  Visit& visit;
};

template <class Visit>
void forEachCandidate(btCollisionWorld& world, const btVector3& from, const btVector3& to, const ExactRayFilter& f,
                      Visit&& visit) {
  RayCandidates<std::remove_reference_t<Visit>> candidates(f, visit);
  world.rayTest(from, to, candidates);
}

}  // namespace

// The hit collider of an entry: the compound part the ray struck on a body, else the entry's own.
RaycastHit PhysicsWorld::Impl::hitOf(PhysicsEntry* e, int part) {
  // part is -1 for a body with one plain shape, which then resolves to parts[0]; a body without
  // parts yields no collider, and the hit names its object instead.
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

// Returns hits sorted from nearest to farthest, at most one for an entry even when the ray crosses
// several of its parts. Without `all`, the list holds at most the nearest one.
std::vector<RaycastHit> PhysicsWorld::Impl::castRay(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                    bool hitTriggers, bool all, const Object* past) {
  auto within = [past](const Object* o) {
    for (; o; o = o->transform().parent())
      if (o == past) return true;
    return false;
  };
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  // Written as negations so that a NaN length or distance is refused too.
  if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return out;
  // Colliders enabled since the last step have no place in Bullet until they are flushed.
  flushPending();
  ExactRay ray{glm::dvec3(origin), glm::normalize(glm::dvec3(direction)), std::min<double>(maxDistance, kMaxRayLength)};
  glm::dvec3 end = ray.origin + ray.dir * ray.reach;
  btVector3 from = toBt(origin), to(btScalar(end.x), btScalar(end.y), btScalar(end.z));
  ExactRayFilter filter;
  filter.triggers = hitTriggers;
  forEachCandidate(*world, from, to, filter, [&](const btCollisionObject* o, PhysicsEntry* e) {
    std::optional<ExactHit> h;
    rayShape(o->getCollisionShape(), o->getWorldTransform(), ray, -1, h);
    if (!h) return;
    RaycastHit hit = hitOf(e, h->part);
    // Tested against both the collider's object and its body: if either one is at or below `past`,
    // the hit is skipped.
    if (past && (within(hit.object.get()) || within(hit.body.get()))) return;
    glm::dvec3 p = ray.origin + ray.dir * h->t;
    hit.point = glm::vec3(p);
    hit.normal = glm::vec3(h->normal);
    hit.distance = static_cast<float>(h->t);
    if (!all && !out.empty()) {
      if (hit.distance < out[0].distance) out[0] = hit;
    } else {
      out.push_back(hit);
    }
  });
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

// Finds the nearest hit on a segment and names it as a Bullet object. Unlike castRay it does not
// flush, so colliders still pending are not met.
std::optional<ExactRayHit> exactRay(PhysicsWorld& world, const btVector3& from, const btVector3& to,
                                    const ExactRayFilter& filter) {
  glm::dvec3 o = toD(from), d = toD(to) - o;
  double len = glm::length(d);
  if (!(len > 1e-12)) return std::nullopt;
  ExactRay ray{o, d / len, len};
  std::optional<ExactHit> best;
  const btCollisionObject* bestObject = nullptr;
  forEachCandidate(*world.impl().world, from, to, filter, [&](const btCollisionObject* c, PhysicsEntry*) {
    std::optional<ExactHit> h;
    rayShape(c->getCollisionShape(), c->getWorldTransform(), ray, -1, h);
    if (h && (!best || h->t < best->t)) {
      best = h;
      bestObject = c;
    }
  });
  if (!best) return std::nullopt;
  ExactRayHit hit;
  hit.object = bestObject;
  // A fraction of the given segment, not a distance: a hit 5 units along a 20-unit segment gives
  // 0.25.
  hit.fraction = static_cast<btScalar>(best->t / len);
  glm::dvec3 p = ray.origin + ray.dir * best->t;
  hit.point = btVector3(btScalar(p.x), btScalar(p.y), btScalar(p.z));
  hit.normal = btVector3(btScalar(best->normal.x), btScalar(best->normal.y), btScalar(best->normal.z));
  return hit;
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

}  // namespace hc
