// The navigation world's regions: the mesh cut into a grid, a crowd for each, the stand-ins (ghosts) of the
// agents near a line in the crowds across it, the move of an agent into the region it has come into, and
// the crowds stepping at once on the engine's workers.
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/navigation/DetourBridge.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/parallel/JobPool.h"

namespace hc {

namespace {

constexpr int kFirstCrowdCapacity = 64;
// Fewer agents than this in all the crowds together step on the calling thread alone.
constexpr int kParallelCrowdAgents = 128;
constexpr float kMinCrowdRadius = 2.0f;
// The mesh is cut into regions at least this wide, at most this many along a side: a street is one region,
// a city of 2 km is 4 x 4.
constexpr float kRegionSide = 400.0f;
constexpr int kMaxRegionsPerSide = 4;
// An agent moves over to the region it has come into once it is this far past the line (so that one
// driving along the line does not go back and forth).
constexpr float kRegionSlack = 2.0f;

}  // namespace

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

void NavigationWorld::stepCrowds(float dt) {
  Impl& w = *impl_;
  if (w.regions.size() == 1) {
    if (dtCrowd* c = w.regions[0].crowd.get()) c->update(dt, nullptr);
    return;
  }
  // Each region's crowd reads the shared mesh and writes only its own agents: they step at once, on the
  // workers once there are enough agents to repay waking them (a few dozen step in less time than that).
  auto step = [&](size_t r) {
    if (dtCrowd* c = w.regions[r].crowd.get(); c && w.regions[r].inCrowd > 0) c->update(dt, nullptr);
  };
  int agents = 0;
  for (const Region& r : w.regions) agents += r.inCrowd;
  if (agents < kParallelCrowdAgents) {
    for (size_t r = 0; r < w.regions.size(); ++r) step(r);
    return;
  }
  JobPool::of(scene_.engine()).run(w.regions.size(), step);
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

int NavigationWorld::regionCount() const { return static_cast<int>(impl_->regions.size()); }

int NavigationWorld::regionOf(const NavMeshAgent& a) const {
  const AgentSlot* s = slotOf(a);
  return s && s->crowdIndex >= 0 ? s->region : -1;
}

}  // namespace hc
