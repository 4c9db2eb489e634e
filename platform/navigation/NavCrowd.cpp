// The navigation world's crowd: a slot for each enabled agent, its joining the mesh, its requests and
// settings handed to its region's crowd, what the crowd made of them written back to its object, and the
// throttling of the crowd's dearer work where nothing is near.
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/navigation/DetourBridge.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {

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
// An agent's neighbours and walls are looked for this many radii around it (DetourCrowd's query range).
constexpr float kQueryRadii = 12.0f;

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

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
