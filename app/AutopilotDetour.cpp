#include "app/AutopilotDetour.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/core/Object.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// How far ahead along the path bodies are looked for, and how many rounds of detours are tried (a detour
// may meet another body).
constexpr float kLookAhead = 40.0f;
constexpr int kRounds = 3;
// Corners are walked this far outside a footprint; a leg may pass this much nearer.
// (over the mover's own half-width).
constexpr float kCornerRoom = 0.0f, kPassRoom = -0.15f;
constexpr float kRayHeight = 0.5f;
constexpr float kRingAtMost = 2.0f;  // half the side of the largest ring walked round

void collect(Object& o, const Object& body, std::vector<Collider*>& out) {
  for (Collider* c : o.getAll<Collider>())
    if (c->enabled() && !c->isTrigger) {
      RigidBody* rb = c->attachedRigidbody();
      if (rb && &rb->object() == &body) out.push_back(c);
    }
  for (const auto& ch : o.transform().children())
    if (Object* child = ch.get(); child && child->activeInHierarchy()) collect(*child, body, out);
}

}  // namespace

std::vector<glm::vec2> Footprint::corners(float grow) const {
  glm::vec2 x = axisX * (half.x + grow), z = axisZ * (half.y + grow);
  return {centre - x - z, centre + x - z, centre + x + z, centre - x + z};
}

bool Footprint::contains(glm::vec2 p, float grow) const {
  glm::vec2 d = p - centre;
  return std::abs(glm::dot(d, axisX)) < half.x + grow && std::abs(glm::dot(d, axisZ)) < half.y + grow;
}

bool Footprint::crossedBy(glm::vec2 a, glm::vec2 b, float grow) const {
  // In the rectangle's own axes, clip the segment against the slab of each axis.
  glm::vec2 la(glm::dot(a - centre, axisX), glm::dot(a - centre, axisZ));
  glm::vec2 lb(glm::dot(b - centre, axisX), glm::dot(b - centre, axisZ));
  glm::vec2 h = half + glm::vec2(grow);
  float t0 = 0.0f, t1 = 1.0f;
  for (int i = 0; i < 2; ++i) {
    float d = lb[i] - la[i];
    if (std::abs(d) < 1e-6f) {
      if (std::abs(la[i]) >= h[i]) return false;
      continue;
    }
    float u = (-h[i] - la[i]) / d, v = (h[i] - la[i]) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 >= t1) return false;
  }
  return t1 - t0 > 1e-4f;
}

glm::vec2 Footprint::nearestOutside(glm::vec2 p, float grow) const {
  if (!contains(p, grow)) return p;
  glm::vec2 d = p - centre;
  float lx = glm::dot(d, axisX), lz = glm::dot(d, axisZ);
  float hx = half.x + grow, hz = half.y + grow;
  // Out through the nearest side.
  if (hx - std::abs(lx) < hz - std::abs(lz))
    lx = lx < 0.0f ? -hx : hx;
  else
    lz = lz < 0.0f ? -hz : hz;
  return centre + axisX * lx + axisZ * lz;
}

std::optional<Footprint> footprintOf(Object& body) {
  std::vector<Collider*> colliders;
  collect(body, body, colliders);
  return footprintOf(body, colliders);
}

std::optional<Footprint> footprintOf(Object& body, const std::vector<Collider*>& colliders) {
  if (colliders.empty()) return std::nullopt;
  Footprint f;
  f.body = body.handle();
  glm::vec3 fwd = body.transform().forward();
  glm::vec2 z(fwd.x, fwd.z);
  if (glm::length(z) < 1e-3f) z = {0.0f, 1.0f};
  f.axisZ = glm::normalize(z);
  f.axisX = {f.axisZ.y, -f.axisZ.x};  // +x is to the right of +z
  glm::vec2 origin = flat(body.transform().position());
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (Collider* c : colliders) {
    ColliderShapeDesc s = c->shapeDesc();
    glm::vec3 h = s.kind == ColliderShape::Box ? s.halfExtents : glm::vec3(s.radius, s.height * 0.5f, s.radius);
    glm::vec3 mid = c->center + s.offset;
    const Transform& t = c->object().transform();
    for (int i = 0; i < 8; ++i) {
      glm::vec3 local = mid + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
      glm::vec2 p = flat(t.transformPoint(local)) - origin;
      glm::vec2 q(glm::dot(p, f.axisX), glm::dot(p, f.axisZ));
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  }
  glm::vec2 mid = (lo + hi) * 0.5f;
  f.centre = origin + f.axisX * mid.x + f.axisZ * mid.y;
  f.half = (hi - lo) * 0.5f;
  return f;
}

std::vector<glm::vec3> routeRoundBodies(const DetourWorld& w, glm::vec3 from, std::vector<glm::vec3> path) {
  if (!w.physics || !w.walker || path.empty()) return path;
  std::vector<Footprint> bodies;
  auto known = [&](const Object& o) {
    return std::any_of(bodies.begin(), bodies.end(), [&](const Footprint& f) { return f.body.get() == &o; });
  };
  // A body struck by a ray along a leg (at the walker's middle and both his sides) joins the list.
  auto look = [&](glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = b - a;
    d.y = 0.0f;
    float len = glm::length(d);
    if (len < 1e-3f) return;
    d /= len;
    glm::vec3 side(-d.z, 0.0f, d.x);
    for (float s : {0.0f, -1.0f, 1.0f}) {
      glm::vec3 o = a + glm::vec3(0.0f, kRayHeight, 0.0f) + side * (s * w.radius);
      auto hit = w.physics->raycastPast(*w.walker, o, d, len);
      // Only things that stand there by themselves: a walker's or a character's mover steps aside itself.
      if (!hit || !hit->collider.get()) continue;
      Object* b = hit->body.get();
      if (!b || known(*b)) continue;
      if (auto f = footprintOf(*b)) bodies.push_back(*f);
    }
    // A small ring on the ground that opens something when walked into (a mission's marker): round it,
    // unless the walk ends in it or starts there.
    auto ring = w.physics->raycastPast(*w.walker, a + glm::vec3(0.0f, kRayHeight, 0.0f), d, len, true);
    if (ring && !ring->body.get())
      if (Collider* c = ring->collider.get(); c && c->isTrigger)
        if (Object* o = ring->object.get(); o && !known(*o))
          if (auto f = footprintOf(*o, {c}))
            if (std::max(f->half.x, f->half.y) <= kRingAtMost && !f->contains(flat(path.back()), 0.0f) &&
                !f->contains(flat(from), w.radius))
              bodies.push_back(*f);
  };
  // Whether the walker can go straight from a to b: through no footprint, over the mesh, into no wall.
  auto open = [&](glm::vec3 a, glm::vec3 b, bool meshLeg) {
    for (const Footprint& f : bodies) {
      // From right beside a body, only straight through it is shut.
      float room = f.contains(flat(a), w.radius + kPassRoom) ? 0.0f : w.radius + kPassRoom;
      if (f.crossedBy(flat(a), flat(b), room)) return false;
    }
    if (meshLeg) return true;
    glm::vec3 d = b - a;
    d.y = 0.0f;
    float len = glm::length(d);
    if (len < 1e-3f) return true;
    d /= len;
    glm::vec3 side(-d.z, 0.0f, d.x);
    for (float s : {0.0f, -1.0f, 1.0f}) {
      glm::vec3 o = a + glm::vec3(0.0f, kRayHeight, 0.0f) + side * (s * w.radius);
      auto hit = w.physics->raycastPast(*w.walker, o, d, len);
      if (hit && !hit->body.get()) return false;  // a wall, a kerb stone too high
    }
    return true;
  };
  auto onMesh = [&](glm::vec3& p) {
    if (!w.nav || !w.nav->hasMesh()) return true;
    auto q = w.nav->closestPoint(p, glm::vec3(0.3f, 2.0f, 0.3f));
    if (!q) return false;
    p.y = q->y;
    return true;
  };

  for (int round = 0; round < kRounds; ++round) {
    size_t before = bodies.size();
    glm::vec3 a = from;
    float along = 0.0f;
    for (const glm::vec3& b : path) {
      if (along > kLookAhead) break;
      look(a, b);
      along += glm::length(glm::vec2(b.x - a.x, b.z - a.z));
      a = b;
    }
    // The end inside a body (a car walked up to): its nearest side instead.
    glm::vec3& end = path.back();
    for (const Footprint& f : bodies)
      if (f.contains(flat(end), w.radius)) {
        glm::vec2 p = f.nearestOutside(flat(end), w.radius + 0.1f);
        end = {p.x, end.y, p.y};
      }
    if (bodies.size() == before && round > 0) break;
    if (bodies.empty()) return path;

    // The shortest way over the path's own corners and the bodies' corners (Dijkstra on a handful of
    // points): path corners join only their neighbours (the mesh's legs), body corners anything in sight.
    std::vector<glm::vec3> nodes;
    nodes.push_back(from);
    nodes.insert(nodes.end(), path.begin(), path.end());
    const size_t pathNodes = nodes.size();
    for (const Footprint& f : bodies)
      for (glm::vec2 c : f.corners(w.radius + kCornerRoom)) {
        glm::vec3 p(c.x, from.y, c.y);
        if (onMesh(p)) nodes.push_back(p);
      }
    const size_t n = nodes.size();
    std::vector<float> dist(n, std::numeric_limits<float>::infinity());
    std::vector<int> prev(n, -1);
    std::vector<bool> done(n, false);
    dist[0] = 0.0f;
    for (size_t k = 0; k < n; ++k) {
      size_t u = n;
      for (size_t i = 0; i < n; ++i)
        if (!done[i] && (u == n || dist[i] < dist[u])) u = i;
      if (u == n || std::isinf(dist[u])) break;
      done[u] = true;
      if (u == pathNodes - 1) break;
      for (size_t v = 0; v < n; ++v) {
        if (done[v]) continue;
        bool meshLeg = u < pathNodes && v < pathNodes;
        if (meshLeg && v != u + 1) continue;
        float d = glm::length(glm::vec2(nodes[v].x - nodes[u].x, nodes[v].z - nodes[u].z));
        if (dist[u] + d >= dist[v] || !open(nodes[u], nodes[v], meshLeg)) continue;
        dist[v] = dist[u] + d;
        prev[v] = static_cast<int>(u);
      }
    }
    if (prev[pathNodes - 1] < 0) return path;  // no way round: the mesh's path, and the steering's luck
    std::vector<glm::vec3> route;
    for (int i = static_cast<int>(pathNodes - 1); i > 0; i = prev[static_cast<size_t>(i)])
      route.push_back(nodes[static_cast<size_t>(i)]);
    std::reverse(route.begin(), route.end());
    path = std::move(route);
  }
  return path;
}

}  // namespace hc
