#include "platform/navigation/NavigationWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/navigation/DetourBridge.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/parallel/JobPool.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {

constexpr int kFirstCrowdCapacity = 64;
constexpr float kMinCrowdRadius = 2.0f;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxStraightPath = 256;
// How far from its object an agent may find the mesh when it joins or is moved.
constexpr float kPlaceHalfX = 2.0f, kPlaceHalfY = 4.0f;
// How far from a destination the nearest mesh point is looked for, first near, then wide.
constexpr float kTargetHalfX = 2.0f, kTargetHalfY = 4.0f, kTargetWideX = 20.0f, kTargetWideY = 20.0f;
// A moving agent whose object was moved by less than this (physics settling a body) keeps its place;
// farther, and it is put where its object now is.
constexpr float kTeleportTolerance = 0.5f;
// The end of a path counts as reached within this distance.
constexpr float kArriveSlack = 0.05f;
// ... and the end of a path that stops short of an unreachable destination, within this.
constexpr float kPartialArriveSlack = 0.5f;
// Below this speed an agent is not turned toward its motion.
constexpr float kTurnSpeed = 0.1f;
// A scene without a mesh looks again for geometry at most this often (frames), while agents wait.
constexpr uint64_t kLazyBakeEvery = 30;
// The mesh is cut into regions at least this wide, at most this many along a side: a street is one region,
// a city of 2 km is 4 x 4.
constexpr float kRegionSide = 400.0f;
constexpr int kMaxRegionsPerSide = 4;
// An agent moves over to the region it has come into once it is this far past the line (so that one
// driving along the line does not go back and forth).
constexpr float kRegionSlack = 2.0f;
// An agent's neighbours and walls are looked for this many radii around it (DetourCrowd's query range).
constexpr float kQueryRadii = 12.0f;

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

std::string fileSafe(const std::string& name) {
  std::string out;
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "scene" : out;
}

// Agents and character movers walk the mesh; they are not part of it.
bool movesByItself(const Object& o) {
  for (const Object* p = &o; p; p = p->transform().parent())
    if (p->get<NavMeshAgent>() || p->get<CharacterController>()) return true;
  return false;
}

constexpr unsigned char kAgentFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                      DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// Each agent shortens its path by what it can see once in this many frames (in turn, not all at once).
constexpr uint32_t kVisibilityEvery = 4;

dtCrowdAgentParams paramsOf(const NavMeshAgent& a, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, maxSpeed);
  p.collisionQueryRange = p.radius * kQueryRadii;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = kAgentFlags;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(a.queryFilter);
  p.userData = nullptr;
  return p;
}

}  // namespace

// ---------------------------------------------------------------- Impl

bool NavigationWorld::Impl::adopt(BakedTiles&& baked, std::string& error) {
  NavMeshPtr m(dtAllocNavMesh());
  if (!m) {
    error = "out of memory for the mesh";
    return false;
  }
  dtStatus s = m->init(&baked.params);
  if (dtStatusFailed(s)) {
    error = "Detour refused the mesh's tiling";
    return false;
  }
  int refused = 0;
  for (DtTileData& t : baked.tiles) {
    s = m->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(s)) {
      ++refused;  // the data stays ours and is freed with `t`
      continue;
    }
    t.release();
  }
  if (refused) {
    error = std::to_string(refused) + " tiles were refused by Detour";
    return false;
  }
  NavQueryPtr q(dtAllocNavMeshQuery());
  if (!q || dtStatusFailed(q->init(m.get(), kMaxQueryNodes))) {
    error = "could not make a mesh query";
    return false;
  }
  regions.clear();
  query = std::move(q);
  mesh = std::move(m);
  cutRegions();
  return true;
}

void NavigationWorld::Impl::cutRegions() {
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool any = false;
  const dtNavMesh& m = *mesh;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (!t || !t->header) continue;
    // The walkable ground itself (a tile's bounds reach past it on the far side).
    for (int v = 0; v < t->header->vertCount; ++v)
      for (int k = 0; k < 3; ++k) {
        const float x = t->verts[v * 3 + k];
        lo[k] = any ? std::min(lo[k], x) : x;
        hi[k] = any ? std::max(hi[k], x) : x;
      }
    any = any || t->header->vertCount > 0;
  }
  const float sx = std::max(hi[0] - lo[0], 1e-3f), sz = std::max(hi[2] - lo[2], 1e-3f);
  regionsX = std::clamp(static_cast<int>(sx / kRegionSide), 1, kMaxRegionsPerSide);
  regionsZ = std::clamp(static_cast<int>(sz / kRegionSide), 1, kMaxRegionsPerSide);
  regionMinX = lo[0];
  regionMinZ = lo[2];
  regionSizeX = sx / static_cast<float>(regionsX);
  regionSizeZ = sz / static_cast<float>(regionsZ);
  regions.clear();
  regions.resize(static_cast<size_t>(regionsX * regionsZ));
  for (int x = 0; x < regionsX; ++x)
    for (int z = 0; z < regionsZ; ++z) {
      NavigationWorld::Region& r = regions[static_cast<size_t>(x * regionsZ + z)];
      r.x0 = x == 0 ? -INFINITY : regionMinX + regionSizeX * static_cast<float>(x);
      r.x1 = x == regionsX - 1 ? INFINITY : regionMinX + regionSizeX * static_cast<float>(x + 1);
      r.z0 = z == 0 ? -INFINITY : regionMinZ + regionSizeZ * static_cast<float>(z);
      r.z1 = z == regionsZ - 1 ? INFINITY : regionMinZ + regionSizeZ * static_cast<float>(z + 1);
    }
}

int NavigationWorld::Impl::regionAt(glm::vec3 p) const {
  const int x = std::clamp(static_cast<int>(std::floor((p.x - regionMinX) / regionSizeX)), 0, regionsX - 1);
  const int z = std::clamp(static_cast<int>(std::floor((p.z - regionMinZ) / regionSizeZ)), 0, regionsZ - 1);
  return x * regionsZ + z;
}

bool NavigationWorld::Impl::nearest(glm::vec3 p, glm::vec3 half, dtPolyRef& ref, glm::vec3& onMesh) const {
  if (!query) return false;
  float c[3], h[3], out[3];
  toDt(p, c);
  toDt(half, h);
  ref = 0;
  dtStatus s = query->findNearestPoly(c, h, &filter, &ref, out);
  if (dtStatusFailed(s) || !ref) return false;
  onMesh = toGlm(out);
  return true;
}

// ---------------------------------------------------------------- the world

NavigationWorld::NavigationWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
  setUpFilter(impl_->filter, NavQueryFilter::Walker);
}

NavigationWorld::~NavigationWorld() = default;

bool NavigationWorld::hasMesh() const { return impl_->mesh != nullptr; }

NavGeometry NavigationWorld::gatherGeometry() const {
  NavGeometry g;
  for (Object* o : scene_.findWithComponent(typeOf<NavArea>())) {
    if (!o->activeInHierarchy()) continue;
    for (NavArea* a : o->getAll<NavArea>())
      if (a->isActiveAndEnabled()) g.areas.push_back(a->box());
  }
  for (Object* o : scene_.findWithComponent(typeOf<Collider>())) {
    if (!o->activeInHierarchy() || movesByItself(*o)) continue;
    for (Collider* c : o->getAll<Collider>()) {
      if (!c->isActiveAndEnabled() || c->isTrigger) continue;
      if (RigidBody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) continue;
      const Transform& t = o->transform();
      ColliderShapeDesc d = c->shapeDesc();
      glm::vec3 scale = glm::abs(t.lossyScale());
      glm::vec3 half;
      switch (d.kind) {
        case ColliderShape::Box:
        case ColliderShape::Plane:
          half = d.halfExtents * scale;
          break;
        case ColliderShape::Sphere:
          half = glm::vec3(d.radius * std::max({scale.x, scale.y, scale.z}));
          break;
        case ColliderShape::Capsule: {
          float r = d.radius * std::max(scale.x, scale.z);
          half = glm::vec3(r, std::max(r, d.height * scale.y * 0.5f), r);
          break;
        }
      }
      glm::vec3 mid = t.position() + t.rotation() * ((c->center + d.offset) * scale);
      g.addBox(mid, t.rotation(), half);
    }
  }
  return g;
}

void NavigationWorld::sceneStarted() {
  NavGeometry g = gatherGeometry();
  bool agents = !scene_.findWithComponent(typeOf<NavMeshAgent>()).empty();
  if (g.empty() && !agents) return;  // a menu: nothing to walk and nobody walking
  bakeTried_ = true;
  triedHash_ = g.hash(settings_);
  triedFrame_ = scene_.engine().frameCount();
  bake(g);
}

bool NavigationWorld::rebuild() {
  NavGeometry g = gatherGeometry();
  bakeTried_ = true;
  triedHash_ = g.hash(settings_);
  triedFrame_ = scene_.engine().frameCount();
  return bake(g);
}

void NavigationWorld::maybeBakeLazily() {
  uint64_t frame = scene_.engine().frameCount();
  if (bakeTried_ && frame < triedFrame_ + kLazyBakeEvery) return;
  NavGeometry g = gatherGeometry();
  uint64_t h = g.hash(settings_);
  if (bakeTried_ && h == triedHash_) {
    triedFrame_ = frame;
    return;
  }
  bakeTried_ = true;
  triedHash_ = h;
  triedFrame_ = frame;
  bake(g);
}

bool NavigationWorld::bake(const NavGeometry& g) {
  Engine& engine = scene_.engine();
  Log& log = engine.log();
  auto t0 = std::chrono::steady_clock::now();
  // Agents leave the old mesh; they rejoin the new one where they stand, keeping their destinations.
  for (int i : impl_->order) {
    AgentSlot& slot = impl_->slots[static_cast<size_t>(i)];
    leave(slot);
    slot.placementFailed = false;  // the new mesh may reach where the old one did not
  }
  impl_->regions.clear();
  impl_->query.reset();
  impl_->mesh.reset();
  lastBake_ = BakeStats{};
  lastBake_.triangles = g.triangleCount();

  const std::string& sceneName = scene_.name();
  if (g.empty()) {
    log.warn("Navigation: scene \"" + sceneName +
             "\" has no walkable geometry; its navigation agents stay where they are");
    return false;
  }

  uint64_t key = g.hash(settings_);
  std::string store;
  if (!engine.dataDir().empty()) store = (engine.dataDir() / "navmesh" / (fileSafe(sceneName) + ".bin")).string();

  BakedTiles baked;
  BakeReport report;
  std::string error;
  bool fromStore = false;
  if (!store.empty() && std::filesystem::exists(store)) {
    std::string why;
    if (loadBakedTiles(store, key, baked, why))
      fromStore = true;
    else if (why != "stored for other geometry")
      log.warn("Navigation: the stored mesh " + store + " is " + why + "; baking again");
  }
  if (!fromStore) {
    int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (!bakeNavTiles(g, settings_, threads, baked, report, error)) {
      log.error("Navigation: scene \"" + sceneName + "\" could not be baked: " + error);
      return false;
    }
    if (report.tilesFailed)
      log.warn("Navigation: scene \"" + sceneName + "\": " + std::to_string(report.tilesFailed) +
               " tiles could not be baked (" + report.firstError + ")");
  }
  int tiles = static_cast<int>(baked.tiles.size());
  if (tiles == 0) {
    log.warn("Navigation: scene \"" + sceneName +
             "\" has no walkable geometry; its navigation agents stay where they are");
    return false;
  }
  BakedTiles keep;
  bool storeIt = false;
  double bakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!fromStore && !store.empty() && bakeSeconds >= storeAbove_) storeIt = true;
  if (storeIt) {
    std::string why;
    if (!saveBakedTiles(store, key, baked, why)) log.warn("Navigation: could not store the baked mesh: " + why);
  }
  if (!impl_->adopt(std::move(baked), error)) {
    log.error("Navigation: scene \"" + sceneName + "\" could not be baked: " + error);
    impl_->mesh.reset();
    impl_->query.reset();
    return false;
  }
  lastBake_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  lastBake_.tiles = tiles;
  lastBake_.polygons = report.polygons;
  lastBake_.fromStore = fromStore;
  if (fromStore) {
    for (int i = 0; i < impl_->mesh->getMaxTiles(); ++i) {
      const dtMeshTile* t = static_cast<const dtNavMesh*>(impl_->mesh.get())->getTile(i);
      if (t && t->header) lastBake_.polygons += t->header->polyCount;
    }
  }
  log.info(fmt::format("Navigation: scene \"{}\" {} in {:.0f} ms ({} tiles, {} polygons)", sceneName,
                       fromStore ? "read its stored mesh" : "baked", lastBake_.seconds * 1000.0, tiles,
                       lastBake_.polygons));
  return true;
}

std::optional<glm::vec3> NavigationWorld::closestPoint(glm::vec3 p, glm::vec3 halfExtents) const {
  dtPolyRef ref;
  glm::vec3 on;
  if (!impl_->nearest(p, halfExtents, ref, on)) return std::nullopt;
  return on;
}

// ---------------------------------------------------------------- the crowd

bool NavigationWorld::makeCrowd(int region, int capacity, float maxRadius) {
  CrowdPtr c(dtAllocCrowd());
  if (!c || !c->init(capacity, maxRadius, impl_->mesh.get())) {
    scene_.engine().log().error("Navigation: could not make a crowd of " + std::to_string(capacity) + " agents");
    return false;
  }
  // One avoidance setting for everyone: a middling sample pattern, cheap enough for city traffic.
  dtObstacleAvoidanceParams oa = *c->getObstacleAvoidanceParams(0);
  oa.velBias = 0.5f;
  oa.adaptiveDivs = 5;
  oa.adaptiveRings = 2;
  oa.adaptiveDepth = 2;
  c->setObstacleAvoidanceParams(0, &oa);
  setUpFilter(*c->getEditableFilter(static_cast<int>(NavQueryFilter::Walker)), NavQueryFilter::Walker);
  setUpFilter(*c->getEditableFilter(static_cast<int>(NavQueryFilter::Vehicle)), NavQueryFilter::Vehicle);

  // Whoever was in the region's old crowd moves over where it stood; ghosts come back at the next frame.
  std::vector<int> moving;
  for (int i : impl_->order) {
    AgentSlot& slot = impl_->slots[static_cast<size_t>(i)];
    if (slot.crowdIndex >= 0 && slot.region == region) moving.push_back(i);
    for (int g = 0; g < slot.ghostCount;)
      if (slot.ghosts[g].region == region)
        slot.ghosts[g] = slot.ghosts[--slot.ghostCount];
      else
        ++g;
  }
  Region& r = impl_->regions[static_cast<size_t>(region)];
  r.crowd = std::move(c);
  r.inCrowd = 0;
  r.capacity = capacity;
  r.maxRadius = maxRadius;
  for (int i : moving) {
    AgentSlot& slot = impl_->slots[static_cast<size_t>(i)];
    slot.crowdIndex = -1;
    slot.region = -1;
    slot.placementFailed = false;
    slot.targetSent = false;
    slot.resting = false;
    if (NavMeshAgent* a = slot.agent.get()) join(slot, *a);
  }
  return true;
}

bool NavigationWorld::ensureCrowd(int region, float radius) {
  Region& r = impl_->regions[static_cast<size_t>(region)];
  const int inCrowd = r.inCrowd;
  if (r.crowd && radius <= r.maxRadius && inCrowd < r.capacity) return true;
  int capacity = std::max(kFirstCrowdCapacity, r.capacity);
  while (capacity <= inCrowd) capacity *= 2;
  float maxRadius = std::max({kMinCrowdRadius, r.maxRadius, radius});
  return makeCrowd(region, capacity, maxRadius);
}

int NavigationWorld::agentEnabled(NavMeshAgent& a) {
  Impl& w = *impl_;
  int i;
  if (!w.freeSlots.empty()) {
    i = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    i = static_cast<int>(w.slots.size());
    w.slots.emplace_back();
  }
  AgentSlot& slot = w.slots[static_cast<size_t>(i)];
  slot = AgentSlot{};
  slot.agent = a.handleAs<NavMeshAgent>();
  slot.request = a.request();
  w.order.push_back(i);
  return i;
}

void NavigationWorld::agentDisabled(NavMeshAgent& a) {
  Impl& w = *impl_;
  const int i = a.slot();
  if (i < 0 || static_cast<size_t>(i) >= w.slots.size()) return;
  leave(w.slots[static_cast<size_t>(i)]);
  w.slots[static_cast<size_t>(i)] = AgentSlot{};
  std::erase(w.order, i);
  w.freeSlots.push_back(i);
}

const NavigationWorld::AgentSlot* NavigationWorld::slotOf(const NavMeshAgent& a) const {
  const int i = a.slot();
  if (i < 0 || static_cast<size_t>(i) >= impl_->slots.size()) return nullptr;
  return &impl_->slots[static_cast<size_t>(i)];
}

bool NavigationWorld::inCrowd(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  return s && s->crowdIndex >= 0;
}

std::optional<glm::vec3> NavigationWorld::arrivedAt(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  if (!s || s->request != a.request() || !s->arrived) return std::nullopt;
  return s->arrivedAt;
}

bool NavigationWorld::targetFailed(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  return s && s->request == a.request() && s->targetFailed;
}

bool NavigationWorld::targetSent(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  return s && s->request == a.request() && s->targetSent;
}

void NavigationWorld::join(AgentSlot& s, NavMeshAgent& a) {
  Impl& w = *impl_;
  if (!w.mesh || s.crowdIndex >= 0) return;
  Transform& t = a.transform();
  if (s.placementFailed && s.failedVersion == t.version()) return;
  glm::vec3 at = t.position() - glm::vec3(0.0f, a.baseOffset, 0.0f);
  dtPolyRef ref;
  glm::vec3 onMesh;
  if (!w.nearest(at, {std::max(kPlaceHalfX, a.radius * 2.0f), kPlaceHalfY, std::max(kPlaceHalfX, a.radius * 2.0f)}, ref,
                 onMesh)) {
    if (!s.placementFailed)
      scene_.engine().log().warn(fmt::format(
          "Navigation: the agent on \"{}\" at ({:.2f}, {:.2f}, {:.2f}) is not near the navigation mesh; it waits there",
          a.object().path(), at.x, at.y, at.z));
    s.placementFailed = true;
    s.failedVersion = t.version();
    return;
  }
  s.placementFailed = false;
  const int region = w.regionAt(onMesh);
  if (!ensureCrowd(region, a.radius) || s.crowdIndex >= 0) return;  // (remaking the crowd may have placed it)
  Region& r = w.regions[static_cast<size_t>(region)];
  float p[3];
  toDt(onMesh, p);
  dtCrowdAgentParams params = paramsOf(a, a.isStopped ? 0.0f : a.speed);
  int idx = r.crowd->addAgent(p, &params);
  if (idx < 0) {
    scene_.engine().log().error("Navigation: the crowd refused the agent on \"" + a.object().path() + "\"");
    s.placementFailed = true;
    s.failedVersion = t.version();
    return;
  }
  s.crowdIndex = idx;
  s.region = region;
  w.ghostMargin = std::max(w.ghostMargin, std::max(0.01f, a.radius) * kQueryRadii);
  ++r.inCrowd;
  s.crowdPosition = onMesh;
  s.wasStopped = a.isStopped;
  s.targetSent = false;
  // It stands on the mesh from the start.
  t.setPosition(onMesh + glm::vec3(0.0f, a.baseOffset, 0.0f));
  s.placedVersion = t.version();
}

void NavigationWorld::leave(AgentSlot& s) {
  Impl& w = *impl_;
  dropGhosts(s, true);
  if (s.crowdIndex >= 0 && s.region >= 0) {
    Region& r = w.regions[static_cast<size_t>(s.region)];
    if (r.crowd) {
      r.crowd->removeAgent(s.crowdIndex);
      --r.inCrowd;
    }
  }
  s.crowdIndex = -1;
  s.region = -1;
  s.targetSent = false;
  s.resting = false;
}

void NavigationWorld::dropGhosts(AgentSlot& s, bool all) {
  for (int g = 0; g < s.ghostCount;) {
    AgentSlot::Ghost& ghost = s.ghosts[g];
    if (!all && ghost.kept) {
      ++g;
      continue;
    }
    if (static_cast<size_t>(ghost.region) < impl_->regions.size()) {
      Region& r = impl_->regions[static_cast<size_t>(ghost.region)];
      if (r.crowd) {
        r.crowd->removeAgent(ghost.crowdIndex);
        --r.inCrowd;
      }
    }
    s.ghosts[g] = s.ghosts[--s.ghostCount];
  }
}

void NavigationWorld::followOutsideMoves(AgentSlot& s, NavMeshAgent& a) {
  Transform& t = a.transform();
  if (t.version() == s.placedVersion) return;
  glm::vec3 at = t.position() - glm::vec3(0.0f, a.baseOffset, 0.0f);
  bool moving = a.wantsTarget() && !s.arrived && !a.isStopped;
  s.placedVersion = t.version();
  if (moving && flatDistance(at, s.crowdPosition) < kTeleportTolerance &&
      std::abs(at.y - s.crowdPosition.y) < kPlaceHalfY)
    return;  // its own path wins over a nudge
  if (flatDistance(at, s.crowdPosition) < 1e-4f && std::abs(at.y - s.crowdPosition.y) < 1e-4f) return;
  leave(s);
  join(s, a);
}

void NavigationWorld::applyParams(AgentSlot& s, NavMeshAgent& a) {
  Impl& w = *impl_;
  const dtCrowdAgent* ag = w.crowdOf(s)->getAgent(s.crowdIndex);
  float maxSpeed = a.isStopped ? 0.0f : a.speed;
  // Braking short of the end: the speed from which the agent can still halt at the stopping distance.
  if (!a.isStopped && a.stoppingDistance > 0.0f && a.wantsTarget() && !s.arrived &&
      ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    float accel = std::max(1e-3f, a.acceleration);
    float reach = a.stoppingDistance + a.speed * a.speed / (2.0f * accel) + 1.0f;
    if (flatDistance(toGlm(ag->npos), toGlm(ag->corridor.getTarget())) <= reach) {
      float left = std::max(0.0f, pathLength(s) - a.stoppingDistance);
      maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * accel * left));
    }
  }
  dtCrowdAgentParams p = paramsOf(a, maxSpeed);
  const dtCrowdAgentParams& q = ag->params;
  if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
      p.maxSpeed != q.maxSpeed)
    w.crowdOf(s)->updateAgentParameters(s.crowdIndex, &p);
  if (a.isStopped && !s.wasStopped) {
    // A stop is a stop: no sliding on.
    dtCrowdAgent* e = w.crowdOf(s)->getEditableAgent(s.crowdIndex);
    e->vel[0] = e->vel[1] = e->vel[2] = 0.0f;
    e->nvel[0] = e->nvel[1] = e->nvel[2] = 0.0f;
    e->dvel[0] = e->dvel[1] = e->dvel[2] = 0.0f;
  }
  s.wasStopped = a.isStopped;
}

void NavigationWorld::sendTarget(AgentSlot& s, NavMeshAgent& a) {
  Impl& w = *impl_;
  s.targetSent = true;
  dtPolyRef ref;
  glm::vec3 onMesh;
  const glm::vec3 target = a.destination();
  if (!w.nearest(target, {kTargetHalfX, kTargetHalfY, kTargetHalfX}, ref, onMesh) &&
      !w.nearest(target, {kTargetWideX, kTargetWideY, kTargetWideX}, ref, onMesh)) {
    s.targetFailed = true;
    w.crowdOf(s)->resetMoveTarget(s.crowdIndex);
    return;
  }
  float p[3];
  toDt(onMesh, p);
  if (!w.crowdOf(s)->requestMoveTarget(s.crowdIndex, ref, p)) s.targetFailed = true;
}

void NavigationWorld::arrive(AgentSlot& s, NavMeshAgent& a) {
  s.arrived = true;
  s.arrivedAt = a.transform().position();
  if (RigidBody* rb = a.object().get<RigidBody>(); rb && rb->inWorld() && !rb->isKinematic)
    rb->setVelocity(glm::vec3(0.0f));
  impl_->crowdOf(s)->resetMoveTarget(s.crowdIndex);
  dtCrowdAgent* e = impl_->crowdOf(s)->getEditableAgent(s.crowdIndex);
  e->vel[0] = e->vel[1] = e->vel[2] = 0.0f;
  e->nvel[0] = e->nvel[1] = e->nvel[2] = 0.0f;
  e->dvel[0] = e->dvel[1] = e->dvel[2] = 0.0f;
}

void NavigationWorld::writeBack(AgentSlot& s, NavMeshAgent& a, float dt) {
  Impl& w = *impl_;
  const dtCrowdAgent* ag = w.crowdOf(s)->getAgent(s.crowdIndex);
  glm::vec3 pos = toGlm(ag->npos);
  float h = pos.y;
  if (dtStatusSucceed(w.query->getPolyHeight(ag->corridor.getFirstPoly(), ag->npos, &h))) pos.y = h;
  glm::vec3 vel = toGlm(ag->vel);
  Transform& t = a.transform();
  bool moved = glm::distance(pos, s.crowdPosition) > 1e-6f;
  s.crowdPosition = pos;
  float flatSpeed = glm::length(glm::vec2(vel.x, vel.z));
  bool turn = a.angularSpeed > 0.0f && flatSpeed > kTurnSpeed && dt > 0.0f;
  glm::quat heading;
  if (turn) {
    // Turn about the vertical toward the motion, at most angularSpeed degrees this frame.
    glm::vec3 f = t.forward();
    float current = std::atan2(f.x, f.z);
    float wanted = std::atan2(vel.x, vel.z);
    float diff = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    float maxTurn = glm::radians(a.angularSpeed) * dt;
    float yaw = current + std::clamp(diff, -maxTurn, maxTurn);
    heading = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
  }
  const glm::vec3 placed = pos + glm::vec3(0.0f, a.baseOffset, 0.0f);
  if (moved && turn)
    t.setPositionAndRotation(placed, heading);
  else if (moved)
    t.setPosition(placed);
  else if (turn)
    t.setRotation(heading);
  // A body that the agent carries moves with the agent's velocity, so that what it hits feels it and
  // whatever reads the body's speed (wheels, the console) sees the agent's. An agent held still (waiting
  // behind another, or given no speed) leaves a body at rest alone, so that it can fall asleep: a push, or
  // the agent driving on, wakes it.
  bool driving = a.wantsTarget() && !s.arrived && !a.isStopped;
  if (driving || s.drove)
    if (RigidBody* rb = a.object().get<RigidBody>(); rb && rb->inWorld() && !rb->isKinematic)
      if (vel != glm::vec3(0.0f) || rb->velocity() != glm::vec3(0.0f)) rb->setVelocity(vel);
  s.drove = driving;
  s.placedVersion = t.version();

  // The end of the path: the crowd slows its agents into it but never says they are there. When the
  // destination cannot be reached the path ends as near to it as the mesh allows, and the crowd keeps
  // re-planning it; the agent has arrived once it stands there and a fresh search gets no nearer.
  if (a.wantsTarget() && !s.arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    glm::vec3 end = toGlm(ag->corridor.getTarget());
    float slack = a.stoppingDistance + (ag->partial ? kPartialArriveSlack : kArriveSlack);
    if (flatDistance(pos, end) <= slack && std::abs(pos.y - end.y) < a.height && pathLength(s) <= slack &&
        (!ag->partial || noNearerPath(s)))
      arrive(s, a);
  } else if (a.wantsTarget() && !s.arrived && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    s.targetFailed = true;
  }
}

bool NavigationWorld::noNearerPath(const AgentSlot& s) const {
  const Impl& w = *impl_;
  const dtCrowdAgent* ag = w.crowdOf(s)->getAgent(s.crowdIndex);
  dtPolyRef path[kMaxStraightPath];
  int n = 0;
  dtStatus st = w.query->findPath(ag->corridor.getFirstPoly(), ag->targetRef, ag->npos, ag->targetPos,
                                  w.crowdOf(s)->getFilter(ag->params.queryFilterType), path, &n, kMaxStraightPath);
  if (dtStatusFailed(st) || n == 0) return true;
  if (!dtStatusDetail(st, DT_PARTIAL_RESULT)) return false;  // it can get there after all
  return path[n - 1] == ag->corridor.getFirstPoly();
}

void NavigationWorld::frame(float dt) {
  Impl& w = *impl_;
  // Agents destroyed without being disabled (their scene went away under them) give their slots back.
  for (size_t k = 0; k < w.order.size();) {
    AgentSlot& s = w.slots[static_cast<size_t>(w.order[k])];
    if (s.agent.get()) {
      ++k;
      continue;
    }
    leave(s);
    s = AgentSlot{};
    w.freeSlots.push_back(w.order[k]);
    w.order.erase(w.order.begin() + static_cast<std::ptrdiff_t>(k));
  }
  if (w.order.empty()) return;
  if (!w.mesh) {
    maybeBakeLazily();
    if (!w.mesh) return;
  }
  // The crowds step on the engine's workers below: wake them now, while the requests are read.
  if (w.regions.size() > 1 && dt > 0.0f) JobPool::of(scene_.engine()).prepare();
  // Joins, moves from outside, settings and new destinations, in the order the agents were enabled; by
  // index, since joining may remake the crowd but never changes the list.
  for (size_t k = 0; k < w.order.size(); ++k) {
    AgentSlot& s = w.slots[static_cast<size_t>(w.order[k])];
    NavMeshAgent* a = s.agent.get();
    if (!a) continue;
    if (s.request != a->request()) {
      // A new destination, or the old one taken back.
      s.resting = false;  // its old path is of no use
      s.request = a->request();
      s.targetSent = s.targetSent && !a->wantsTarget();  // a new target is sent below; a reset is taken back
      s.targetFailed = false;
      s.arrived = false;
    }
    if (s.crowdIndex < 0)
      join(s, *a);
    else
      followOutsideMoves(s, *a);
    if (s.crowdIndex < 0) continue;
    if (a->wantsTarget() && !s.targetSent && !s.arrived) sendTarget(s, *a);
    if (!a->wantsTarget() && s.targetSent) {
      w.crowdOf(s)->resetMoveTarget(s.crowdIndex);
      s.targetSent = false;
    }
    const bool held = a->isStopped || a->speed <= 0.0f;
    if (s.resting && !held) wake(s);
    applyParams(s, *a);
    if (!s.resting && held) rest(s, *a);
  }
  if (dt <= 0.0f) return;
  throttle();
  syncGhosts();
  stepCrowds(dt);
  for (int i : w.order) {
    AgentSlot& s = w.slots[static_cast<size_t>(i)];
    if (NavMeshAgent* a = s.agent.get(); a && s.crowdIndex >= 0) writeBack(s, *a, dt);
  }
  for (int i : w.order) {
    AgentSlot& s = w.slots[static_cast<size_t>(i)];
    if (s.crowdIndex >= 0 && w.regions.size() > 1) migrate(s);
  }
}

void NavigationWorld::rest(AgentSlot& s, NavMeshAgent& a) {
  // Once it stands quite still, well short of the end of a planned path: a waiting car costs the crowd no
  // corners, steering or path upkeep.
  dtCrowd* c = impl_->crowdOf(s);
  const dtCrowdAgent* ag = c->getAgent(s.crowdIndex);
  if (!a.wantsTarget() || s.arrived || ag->state != DT_CROWDAGENT_STATE_WALKING ||
      ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->targetReplan || dtVlenSqr(ag->vel) != 0.0f)
    return;
  const float length = pathLength(s);
  if (length <= a.stoppingDistance + kPartialArriveSlack + 0.5f) return;
  const dtPathCorridor& path = ag->corridor;
  s.restPath.assign(path.getPath(), path.getPath() + path.getPathCount());
  dtVcopy(s.restEnd, path.getTarget());
  s.restTargetRef = ag->targetRef;
  dtVcopy(s.restTargetPos, ag->targetPos);
  s.restPartial = ag->partial;
  s.restLength = length;
  s.resting = true;
  c->resetMoveTarget(s.crowdIndex);
}

void NavigationWorld::wake(AgentSlot& s) {
  // On along the same path, from where it stands; pushed off it while it rested, it plans the way again.
  s.resting = false;
  dtCrowd* c = impl_->crowdOf(s);
  dtCrowdAgent* e = c->getEditableAgent(s.crowdIndex);
  if (!s.restPath.empty() && s.restPath.front() == e->corridor.getFirstPoly()) {
    e->corridor.setCorridor(s.restEnd, s.restPath.data(), static_cast<int>(s.restPath.size()));
    e->targetRef = s.restTargetRef;
    dtVcopy(e->targetPos, s.restTargetPos);
    e->partial = s.restPartial;
    e->targetReplan = false;
    e->targetReplanTime = 0.0f;
    e->topologyOptTime = 0.0f;
    e->targetState = DT_CROWDAGENT_TARGET_VALID;
  } else if (!c->requestMoveTarget(s.crowdIndex, s.restTargetRef, s.restTargetPos)) {
    s.targetFailed = true;
  }
}

void NavigationWorld::stepCrowds(float dt) {
  Impl& w = *impl_;
  if (w.regions.size() == 1) {
    if (dtCrowd* c = w.regions[0].crowd.get()) c->update(dt, nullptr);
    return;
  }
  // Each region's crowd reads the shared mesh and writes only its own agents: they step at once.
  JobPool::of(scene_.engine()).run(w.regions.size(), [&](size_t r) {
    if (dtCrowd* c = w.regions[r].crowd.get(); c && w.regions[r].inCrowd > 0) c->update(dt, nullptr);
  });
}

void NavigationWorld::syncGhosts() {
  Impl& w = *impl_;
  if (w.regions.size() == 1) return;
  const float margin = w.ghostMargin;
  for (int i : w.order) {
    AgentSlot& s = w.slots[static_cast<size_t>(i)];
    for (int g = 0; g < s.ghostCount; ++g) s.ghosts[g].kept = false;
    NavMeshAgent* a = s.agent.get();
    if (!a || s.crowdIndex < 0) {
      dropGhosts(s, true);
      continue;
    }
    const dtCrowdAgent* own = w.crowdOf(s)->getAgent(s.crowdIndex);
    if (own->state != DT_CROWDAGENT_STATE_WALKING) {
      dropGhosts(s, true);
      continue;
    }
    const glm::vec3 at = toGlm(own->npos);
    if (w.inside(s.region, at) > margin) {  // far from every other region (most agents)
      dropGhosts(s, true);
      continue;
    }
    const int home = w.regionAt(at);
    const int hx = home / w.regionsZ, hz = home % w.regionsZ;
    for (int x = std::max(0, hx - 1); x <= std::min(w.regionsX - 1, hx + 1); ++x)
      for (int z = std::max(0, hz - 1); z <= std::min(w.regionsZ - 1, hz + 1); ++z) {
        const int r = x * w.regionsZ + z;
        if (r == s.region || w.outside(r, at) > margin) continue;
        int g = 0;
        while (g < s.ghostCount && s.ghosts[g].region != r) ++g;
        if (g == s.ghostCount) {
          if (s.ghostCount == 3 || !ensureCrowd(r, own->params.radius)) continue;
          own = w.crowdOf(s)->getAgent(s.crowdIndex);  // (a remade crowd may have moved it)
          dtCrowdAgentParams p = own->params;
          p.updateFlags = 0;  // it steers nowhere: it stands for its owner
          Region& region = w.regions[static_cast<size_t>(r)];
          const int idx = region.crowd->addAgent(own->npos, &p);
          if (idx < 0) continue;
          ++region.inCrowd;
          s.ghosts[s.ghostCount++] = AgentSlot::Ghost{r, idx, false};
        }
        AgentSlot::Ghost& ghost = s.ghosts[g];
        ghost.kept = true;
        dtCrowdAgent* e = w.regions[static_cast<size_t>(r)].crowd->getEditableAgent(ghost.crowdIndex);
        e->corridor.reset(own->corridor.getFirstPoly(), own->npos);
        dtVcopy(e->npos, own->npos);
        dtVcopy(e->vel, own->vel);
        dtVcopy(e->dvel, own->dvel);
        dtVcopy(e->nvel, own->vel);
        e->params.radius = own->params.radius;
        e->params.height = own->params.height;
        e->params.maxSpeed = own->params.maxSpeed;
        e->params.maxAcceleration = own->params.maxAcceleration;
        e->desiredSpeed = own->desiredSpeed;
      }
    dropGhosts(s, false);
  }
}

void NavigationWorld::migrate(AgentSlot& s) {
  // An agent that has come well into another region moves over to that region's crowd with its path and
  // its motion, as it stood; one that waits for a path moves once it has it.
  Impl& w = *impl_;
  if (w.outside(s.region, s.crowdPosition) <= kRegionSlack) return;
  dtCrowd* from = w.crowdOf(s);
  const dtCrowdAgent* old = from->getAgent(s.crowdIndex);
  const unsigned char ts = old->targetState;
  if (old->state != DT_CROWDAGENT_STATE_WALKING ||
      (ts != DT_CROWDAGENT_TARGET_NONE && ts != DT_CROWDAGENT_TARGET_VALID && ts != DT_CROWDAGENT_TARGET_FAILED))
    return;
  const int to = w.regionAt(s.crowdPosition);
  dropGhosts(s, true);  // the one in `to` would stand where it goes; the others come back at the next frame
  if (!ensureCrowd(to, old->params.radius)) return;
  from = w.crowdOf(s);
  old = from->getAgent(s.crowdIndex);
  Region& r = w.regions[static_cast<size_t>(to)];
  const int idx = r.crowd->addAgent(old->npos, &old->params);
  if (idx < 0) return;
  dtCrowdAgent* e = r.crowd->getEditableAgent(idx);
  e->corridor.reset(old->corridor.getFirstPoly(), old->npos);
  if (ts == DT_CROWDAGENT_TARGET_VALID)
    e->corridor.setCorridor(old->corridor.getTarget(), old->corridor.getPath(), old->corridor.getPathCount());
  dtVcopy(e->npos, old->npos);
  e->partial = old->partial;
  e->topologyOptTime = old->topologyOptTime;
  e->nneis = old->nneis;  // (which ones is found again before it is used)
  e->desiredSpeed = old->desiredSpeed;
  dtVcopy(e->dvel, old->dvel);
  dtVcopy(e->nvel, old->nvel);
  dtVcopy(e->vel, old->vel);
  std::copy(old->cornerVerts, old->cornerVerts + DT_CROWDAGENT_MAX_CORNERS * 3, e->cornerVerts);
  std::copy(old->cornerFlags, old->cornerFlags + DT_CROWDAGENT_MAX_CORNERS, e->cornerFlags);
  std::copy(old->cornerPolys, old->cornerPolys + DT_CROWDAGENT_MAX_CORNERS, e->cornerPolys);
  e->ncorners = old->ncorners;
  e->targetState = ts;
  e->targetRef = old->targetRef;
  dtVcopy(e->targetPos, old->targetPos);
  e->targetReplan = old->targetReplan;
  e->targetReplanTime = old->targetReplanTime;
  from->removeAgent(s.crowdIndex);
  --w.regions[static_cast<size_t>(s.region)].inCrowd;
  ++r.inCrowd;
  s.region = to;
  s.crowdIndex = idx;
}

void NavigationWorld::throttle() {
  // Where nothing is near, the crowd's dearer work is skipped: avoidance for an agent that had no other
  // agent and no wall within its query range last frame (its wanted velocity is then the one it takes), and
  // the shortening of its path by what it can see on all but one frame in four. A crowd looks for a
  // shorter way round for one agent a frame: with several regions they take turns, so that the mesh as a
  // whole does that as often as one crowd would.
  Impl& w = *impl_;
  const uint32_t phase = w.crowdFrames++;
  const int topologyTurn = static_cast<int>(phase % static_cast<uint32_t>(std::max<size_t>(1, w.regions.size())));
  for (int i : w.order) {
    const AgentSlot& s = w.slots[static_cast<size_t>(i)];
    if (s.crowdIndex < 0) continue;
    dtCrowdAgent* ag = w.crowdOf(s)->getEditableAgent(s.crowdIndex);
    unsigned char flags = kAgentFlags;
    if (ag->nneis == 0 && ag->boundary.getSegmentCount() == 0) flags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    if ((phase + static_cast<uint32_t>(s.crowdIndex)) % kVisibilityEvery != 0) flags &= ~DT_CROWD_OPTIMIZE_VIS;
    if (s.region != topologyTurn) flags &= ~DT_CROWD_OPTIMIZE_TOPO;
    ag->params.updateFlags = flags;
  }
}

int NavigationWorld::regionCount() const { return static_cast<int>(impl_->regions.size()); }

int NavigationWorld::regionOf(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  return s && s->crowdIndex >= 0 ? s->region : -1;
}

float NavigationWorld::pathLength(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  return s ? pathLength(*s) : 0.0f;
}

float NavigationWorld::pathLength(const AgentSlot& s) const {
  const Impl& w = *impl_;
  if (s.crowdIndex < 0 || !w.crowdOf(s)) return 0.0f;
  if (s.resting) return s.restLength;
  const dtCrowdAgent* ag = w.crowdOf(s)->getAgent(s.crowdIndex);
  const dtPathCorridor& c = ag->corridor;
  if (c.getPathCount() == 0) return 0.0f;
  float straight[kMaxStraightPath * 3];
  int n = 0;
  dtStatus st = w.query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), straight, nullptr,
                                          nullptr, &n, kMaxStraightPath);
  if (dtStatusFailed(st) || n == 0) return flatDistance(toGlm(c.getPos()), toGlm(c.getTarget()));
  float total = 0.0f;
  glm::vec3 prev = toGlm(c.getPos());
  for (int i = 0; i < n; ++i) {
    glm::vec3 p = toGlm(straight + i * 3);
    total += glm::distance(prev, p);
    prev = p;
  }
  return total;
}

NavigationWorld::PathState NavigationWorld::agentPathState(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  if (!s || s->crowdIndex < 0 || !impl_->crowdOf(*s)) return PathState::None;
  if (s->resting) return PathState::Valid;
  switch (impl_->crowdOf(*s)->getAgent(s->crowdIndex)->targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
      return PathState::None;
    case DT_CROWDAGENT_TARGET_FAILED:
      return PathState::Failed;
    case DT_CROWDAGENT_TARGET_VALID:
      return PathState::Valid;
    default:
      return PathState::Pending;  // requesting, queued, being searched
  }
}

glm::vec3 NavigationWorld::agentVelocity(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  if (!s || s->crowdIndex < 0 || !impl_->crowdOf(*s)) return glm::vec3(0.0f);
  return toGlm(impl_->crowdOf(*s)->getAgent(s->crowdIndex)->vel);
}

}  // namespace hc
