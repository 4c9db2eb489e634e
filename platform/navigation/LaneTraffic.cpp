#include "platform/navigation/LaneTraffic.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/core/Object.h"
#include "platform/navigation/LaneAgent.h"
#include "platform/navigation/NavArea.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kLookAhead = 80.0f;   // how far along its way a car looks for the car in front
constexpr size_t kLookLanes = 4;      // ... over at most this many lanes
constexpr float kHardBrake = 9.0f;    // the most a car brakes, units per second squared
constexpr float kStopLine = 0.3f;     // a waiting car's front stays this far short of the junction
constexpr float kDecideAhead = 4.0f;  // a junction is asked for this far beyond the braking distance
constexpr float kRayHeight = 0.7f;    // the rays from a car's front
constexpr float kRayMin = 8.0f, kRayMax = 28.0f;
constexpr float kObstacleRoom = 1.0f;    // what a car keeps from something solid it stopped for
constexpr float kSideSpeed = 1.6f;       // units per second sideways while going round something
constexpr float kPassAfter = 1.5f;       // seconds stopped behind something before going round it
constexpr float kOncomingClear = 70.0f;  // the other lane must be clear this far ahead to go round
constexpr uint64_t kWatchEvery = 15;
constexpr uint64_t kFarEvery = 4;  // frames between measures of the distance to what is watched from

float flatLen(glm::vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
glm::vec3 rightOf(glm::vec3 d) { return {d.z, 0.0f, -d.x}; }

// Traffic in its lane is followed, not seen; a car out of its lane (going round something) is seen.
bool inLaneTraffic(const Object& o) {
  for (const Object* p = &o; p; p = p->transform().parent())
    if (const auto* a = p->get<LaneAgent>(); a && a->driving()) return std::abs(a->offset()) < 0.5f;
  return false;
}

void collectBodyParts(Object& o, std::vector<Handle<Component>>& out) {
  for (const auto& c : o.components())
    if (c->enabled() && (dynamic_cast<Collider*>(c.get()) || dynamic_cast<RigidBody*>(c.get())))
      out.push_back(c->handle());
  for (const auto& ch : o.transform().children())
    if (Object* child = ch.get(); child && child->activeSelf()) collectBodyParts(*child, out);
}

}  // namespace

struct LaneTraffic::Slot {
  Handle<LaneAgent> agent;
  bool used = false;
  bool placed = false;
  std::vector<int> route;  // lanes still ahead, in order
  size_t routeAt = 0;
  float routeEndS = 0.0f;
  int held = -1;  // the connector it holds in a junction
  // What the rays saw ahead: how far (from the front bumper) and what.
  float obstacleAt = kInf;
  ObjectHandle obstacle;
  float stoppedFor = 0.0f;
  // Going round something in its lane: how far sideways it wants to be, until where, and what.
  float offsetWanted = 0.0f;
  float passUntil = -1.0f;
  ObjectHandle passing;
  bool bodyAway = false;
  std::vector<Handle<Component>> awayParts;
  glm::vec3 writtenAt{0.0f};
  float owed = 0.0f;  // frame time not yet stepped (far cars step now and then)
  uint64_t writtenVersion = 0;
};

LaneTraffic::LaneTraffic(Scene& scene) : scene_(scene) {}
LaneTraffic::~LaneTraffic() = default;

void LaneTraffic::watchFrom(ObjectHandle o) {
  for (const ObjectHandle& w : watch_)
    if (w == o) return;
  watch_.push_back(o);
}

const LaneGraph& LaneTraffic::graph() {
  buildIfNeeded();
  return graph_;
}

void LaneTraffic::buildIfNeeded() {
  if (built_) return;
  built_ = true;
  std::vector<LaneRoad> roads;
  for (const auto& o : scene_.objects())
    if (o->activeInHierarchy())
      for (NavArea* area : o->getAll<NavArea>())
        if (area->enabled() && area->area == NavAreaType::Road) {
          NavAreaBox b = area->box();
          roads.push_back({b.min, b.max, area->oneWay});
        }
  graph_ = LaneGraph(roads);
  onLane_.assign(graph_.lanes().size(), {});
  taken_.assign(graph_.junctions().size(), {});
  for (size_t j = 0; j < taken_.size(); ++j) taken_[j].assign(graph_.junctions()[j].connectors.size(), 0);
  takenMask_.assign(graph_.junctions().size(), 0);
}

void LaneTraffic::rebuild() {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used) {
      unreserve(slots_[i]);
      slots_[i].placed = false;
      if (LaneAgent* a = slots_[i].agent.get()) {
        a->lane_ = -1;
        a->wantsRoute_ = true;
      }
    }
  built_ = false;
  buildIfNeeded();
}

int LaneTraffic::agentEnabled(LaneAgent& a) {
  int i;
  if (!freeSlots_.empty()) {
    i = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    i = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[static_cast<size_t>(i)];
  s = Slot{};
  s.agent = a.handleAs<LaneAgent>();
  s.used = true;
  return i;
}

void LaneTraffic::agentDisabled(LaneAgent& a) {
  if (a.slot_ < 0 || a.slot_ >= static_cast<int>(slots_.size())) return;
  Slot& s = slots_[static_cast<size_t>(a.slot_)];
  if (s.bodyAway) sendBodyAway(s, a, false);
  leaveLane(s, a.slot_);
  unreserve(s);
  s = Slot{};
  freeSlots_.push_back(a.slot_);
}

void LaneTraffic::agentReleased(LaneAgent& a) { agentDisabled(a); }

void LaneTraffic::unreserve(Slot& s) {
  if (s.held < 0) return;
  const LaneGraph::Lane& c = graph_.lane(s.held);
  if (c.junction >= 0 && c.slot >= 0) {
    uint8_t& n = taken_[static_cast<size_t>(c.junction)][static_cast<size_t>(c.slot)];
    if (n > 0 && --n == 0) takenMask_[static_cast<size_t>(c.junction)] &= ~(uint64_t(1) << c.slot);
  }
  s.held = -1;
}

void LaneTraffic::leaveLane(Slot& s, int index) {
  LaneAgent* a = s.agent.get();
  if (!a || a->lane_ < 0 || !s.placed) return;
  auto& list = onLane_[static_cast<size_t>(a->lane_)];
  list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

void LaneTraffic::enterLane(Slot& s, int index, int lane) {
  LaneAgent* a = s.agent.get();
  a->lane_ = lane;
  auto& list = onLane_[static_cast<size_t>(lane)];
  // By distance along the lane.
  auto at = std::find_if(list.begin(), list.end(), [&](int o) {
    const LaneAgent* b = slots_[static_cast<size_t>(o)].agent.get();
    return b && b->s_ > a->s_;
  });
  list.insert(at, index);
  const LaneGraph::Lane& l = graph_.lane(lane);
  // Entering a connector it had not asked for (placed on it): it holds it from now.
  if (l.junction >= 0 && s.held != lane) {
    unreserve(s);
    s.held = lane;
    uint8_t& n = taken_[static_cast<size_t>(l.junction)][static_cast<size_t>(l.slot)];
    ++n;
    takenMask_[static_cast<size_t>(l.junction)] |= uint64_t(1) << l.slot;
  }
}

int LaneTraffic::upcoming(const Slot& s, size_t k) const {
  const LaneAgent* a = s.agent.get();
  int lane = a ? a->lane_ : -1;
  size_t r = s.routeAt;
  for (size_t i = 0; i <= k && lane >= 0; ++i) {
    if (r < s.route.size())
      lane = s.route[r++];
    else
      lane = graph_.straightOn(lane);
  }
  return lane;
}

void LaneTraffic::place(Slot& s, LaneAgent& a) {
  const Object& o = a.object();
  LaneGraph::Place p = graph_.nearest(o.transform().position(), o.transform().forward());
  if (p.lane < 0) return;
  s.placed = true;
  a.s_ = p.s;
  a.v_ = 0.0f;
  a.offset_ = 0.0f;
  enterLane(s, a.slot_, p.lane);
  if (RigidBody* rb = a.object().get<RigidBody>()) rb->setKinematic(true);
}

void LaneTraffic::plan(Slot& s, LaneAgent& a) {
  a.wantsRoute_ = false;
  s.route = graph_.route(a.lane_, a.s_, a.target_, &s.routeEndS);
  s.routeAt = 0;
}

float LaneTraffic::remainingDistance(const LaneAgent& a) const {
  if (a.slot_ < 0 || a.lane_ < 0) return 0.0f;
  const Slot& s = slots_[static_cast<size_t>(a.slot_)];
  if (s.route.empty()) return std::max(0.0f, s.routeEndS - a.s_);
  float d = graph_.lane(a.lane_).length - a.s_;
  for (size_t i = s.routeAt; i + 1 < s.route.size(); ++i) d += graph_.lane(s.route[i]).length;
  return d + s.routeEndS;
}

void LaneTraffic::sendBodyAway(Slot& s, LaneAgent& a, bool away) {
  if (away == s.bodyAway) return;
  s.bodyAway = away;
  if (away) {
    s.awayParts.clear();
    collectBodyParts(a.object(), s.awayParts);
    for (auto& h : s.awayParts)
      if (Component* c = h.get()) c->setEnabled(false);
  } else {
    for (auto& h : s.awayParts)
      if (Component* c = h.get()) c->setEnabled(true);
    s.awayParts.clear();
    if (RigidBody* rb = a.object().get<RigidBody>()) rb->setKinematic(true);
  }
}

// Three rays from the car's front along its way: the nearest solid thing that is not traffic.
void LaneTraffic::sense(Slot& s, LaneAgent& a) {
  s.obstacleAt = kInf;
  s.obstacle = {};
  auto* physics = scene_.system<PhysicsWorld>();
  if (!physics || s.bodyAway) return;
  Object& car = a.object();
  const glm::vec3 fwd = graph_.directionAt(a.lane_, a.s_);
  const float range = std::clamp(a.v_ * 2.0f + kRayMin, kRayMin, kRayMax);
  // Towards the point of its way `range` ahead of its front, so that a turn is looked round.
  float left = range + a.length * 0.5f - (graph_.lane(a.lane_).length - a.s_);
  glm::vec3 aim;
  if (left <= 0.0f) {
    aim = graph_.pointAt(a.lane_, a.s_ + range + a.length * 0.5f);
  } else {
    int lane = a.lane_;
    aim = graph_.lane(lane).points.back();
    for (size_t k = 0; k < 3 && left > 0.0f; ++k) {
      int nx = upcoming(s, k);
      if (nx < 0) break;
      const float len = graph_.lane(nx).length;
      aim = graph_.pointAt(nx, std::min(left, len));
      left -= len;
    }
  }
  const glm::vec3 pos = car.transform().position();
  const glm::vec3 front = pos + fwd * (a.length * 0.5f);
  glm::vec3 d = aim - front;
  d.y = 0.0f;
  if (flatLen(d) < 1.0f) d = fwd;
  d = glm::normalize(d);
  const glm::vec3 side = rightOf(d) * (a.width * 0.5f - 0.1f);
  for (float k : {0.0f, -1.0f, 1.0f}) {
    auto hit = physics->raycastPast(car, front + side * k + glm::vec3(0, kRayHeight, 0), d, range);
    if (!hit) continue;
    if (hit->normal.y > 0.7f) continue;  // the ground rising ahead
    Object* what = hit->body.get() ? hit->body.get() : hit->object.get();
    if (!what || inLaneTraffic(*what)) continue;
    if (what == s.passing.get()) continue;
    if (hit->distance < s.obstacleAt) {
      s.obstacleAt = hit->distance;
      s.obstacle = what->handle();
    }
  }
}

void LaneTraffic::step(Slot& s, LaneAgent& a, int index, float dt) {
  const LaneGraph::Lane* lane = &graph_.lane(a.lane_);
  RigidBody* rb = a.object().get<RigidBody>();
  // Held kinematic while it drives, whatever else touched the flag.
  if (rb && !s.bodyAway && !rb->isKinematic) rb->setKinematic(true);
  if (!s.bodyAway && (frame_ + static_cast<uint64_t>(index)) % 2 == 0) sense(s, a);

  const float v = a.v_;
  const float amax = std::max(0.1f, a.acceleration), b = std::max(0.1f, a.braking);
  float v0 = std::min(a.speed, lane->speedLimit);
  float worst = 0.0f;        // the largest (s*/gap)^2 over what is ahead
  float standingGap = kInf;  // the nearest thing ahead that stands still
  auto constrain = [&](float gap, float vLead) {
    if (vLead < 0.1f) standingGap = std::min(standingGap, gap);
    const float sStar = a.gap + std::max(0.0f, v * a.headway + v * (v - vLead) / (2.0f * std::sqrt(amax * b)));
    const float g = std::max(gap, 0.05f);
    worst = std::max(worst, (sStar / g) * (sStar / g));
  };

  // Along its way: the car in front, slow lanes, and the junction it comes to.
  const auto& mine = onLane_[static_cast<size_t>(a.lane_)];
  auto it = std::find(mine.begin(), mine.end(), index);
  bool leaderFound = false;
  if (it != mine.end() && it + 1 != mine.end()) {
    const LaneAgent* o = slots_[static_cast<size_t>(*(it + 1))].agent.get();
    if (o) {
      constrain(o->s_ - a.s_ - (o->length + a.length) * 0.5f, o->v_);
      leaderFound = true;
    }
  }
  float dist = lane->length - a.s_;  // to the start of the k-th lane ahead
  bool stopHere = false;
  for (size_t k = 0; k < kLookLanes && dist < kLookAhead; ++k) {
    const int nx = upcoming(s, k);
    if (nx < 0) {
      // The end of the road (a one-way street that stops): stop at it.
      constrain(dist - a.length * 0.5f, 0.0f);
      break;
    }
    const LaneGraph::Lane& next = graph_.lane(nx);
    if (next.speedLimit < v0) {
      const float vl = next.speedLimit;
      v0 = std::min(v0, std::sqrt(vl * vl + 2.0f * b * std::max(0.0f, dist - a.length * 0.5f)));
    }
    // A junction not yet entered: it goes only when no car holds a connector across its way and there is
    // room beyond for it, and decides no later than it could still stop.
    if (k == 0 && next.junction >= 0 && s.held != nx && !stopHere) {
      const float braking = v * v / (2.0f * b);
      if (dist - a.length * 0.5f <= braking + kDecideAhead + a.gap) {
        bool clear = (takenMask_[static_cast<size_t>(next.junction)] & next.conflicts) == 0;
        if (clear) {
          const int exit = upcoming(s, 1);
          if (exit >= 0)
            for (int o : onLane_[static_cast<size_t>(exit)]) {
              const LaneAgent* c = slots_[static_cast<size_t>(o)].agent.get();
              if (c && c->s_ - c->length * 0.5f < a.length + a.gap) clear = false;
              break;  // the one nearest the junction
            }
        }
        if (clear && !a.isStopped) {
          unreserve(s);
          s.held = nx;
          uint8_t& n = taken_[static_cast<size_t>(next.junction)][static_cast<size_t>(next.slot)];
          ++n;
          takenMask_[static_cast<size_t>(next.junction)] |= uint64_t(1) << next.slot;
        } else {
          constrain(dist - a.length * 0.5f - kStopLine, 0.0f);
          stopHere = true;
        }
      }
    }
    // Cars that went into the junction from this lane by another connector are still ahead at its mouth.
    if (k == 0 && next.junction >= 0)
      for (int sib : lane->next)
        if (sib != nx && !onLane_[static_cast<size_t>(sib)].empty()) {
          const LaneAgent* o = slots_[static_cast<size_t>(onLane_[static_cast<size_t>(sib)].front())].agent.get();
          if (o && o->s_ < o->length + a.gap) constrain(dist + o->s_ - (o->length + a.length) * 0.5f, o->v_);
        }
    if (!leaderFound && !onLane_[static_cast<size_t>(nx)].empty()) {
      const LaneAgent* o = slots_[static_cast<size_t>(onLane_[static_cast<size_t>(nx)].front())].agent.get();
      if (o && o != &a) {
        constrain(dist + o->s_ - (o->length + a.length) * 0.5f, o->v_);
        leaderFound = true;
      }
    }
    dist += next.length;
  }

  // Something solid in its way: stop short of it; held there, go round it when the other lane is clear.
  a.blockedBy_ = {};
  if (s.obstacleAt < kInf) {
    constrain(s.obstacleAt - kObstacleRoom, 0.0f);
    a.blockedBy_ = s.obstacle;
  }
  if (a.blockedBy_ && v < 0.3f)
    a.blockedFor_ += dt;
  else
    a.blockedFor_ = 0.0f;
  if (a.blockedFor_ > kPassAfter && s.passUntil < 0.0f && lane->road >= 0 && lane->twin >= 0 &&
      a.s_ + s.obstacleAt + 2.0f * a.length + 4.0f < lane->length) {
    // The other lane runs the other way (or the same way, on a one-way road): clear of cars on the stretch
    // that going round takes, and of any coming.
    const LaneGraph::Lane& other = graph_.lane(lane->twin);
    const bool against = glm::dot(graph_.directionAt(lane->twin, 0.0f), graph_.directionAt(a.lane_, 0.0f)) < 0.0f;
    const float here = against ? other.length - a.s_ : a.s_;
    bool clear = true;
    for (int o : onLane_[static_cast<size_t>(lane->twin)]) {
      const LaneAgent* c = slots_[static_cast<size_t>(o)].agent.get();
      if (!c) continue;
      const float rel = against ? here - c->s_ : c->s_ - here;  // ahead of this car along its own way
      if (rel > -a.length - 6.0f && rel < kOncomingClear) clear = false;
    }
    // ... and of cars coming into it from the junction ahead.
    if (const int nx = upcoming(s, 0); clear && nx >= 0 && graph_.lane(nx).junction >= 0) {
      const LaneGraph::Junction& jn = graph_.junctions()[static_cast<size_t>(graph_.lane(nx).junction)];
      for (int c : jn.connectors)
        if (graph_.lane(c).next.front() == lane->twin &&
            taken_[static_cast<size_t>(graph_.lane(nx).junction)][static_cast<size_t>(graph_.lane(c).slot)] > 0)
          clear = false;
    }
    if (clear) {
      // How far the other lane's middle is: across the road from this one.
      const glm::vec3 p0 = graph_.pointAt(a.lane_, a.s_);
      const glm::vec3 across = rightOf(graph_.directionAt(a.lane_, a.s_));
      const glm::vec3 onOther = graph_.pointAt(lane->twin, here);
      s.offsetWanted = glm::dot(onOther - p0, across);
      s.passing = s.obstacle;
      s.passUntil = a.s_ + s.obstacleAt + 2.0f * a.length + 3.0f;
      a.blockedFor_ = 0.0f;
    }
  }
  if (s.passUntil >= 0.0f && a.s_ >= s.passUntil) {
    s.offsetWanted = 0.0f;
    s.passUntil = -1.0f;
  }
  if (s.passUntil < 0.0f && std::abs(a.offset_) < 0.05f) s.passing = {};
  // Going round: slow while moving across, and only along once well over.
  const float side = s.offsetWanted - a.offset_;
  if (std::abs(side) > 1e-3f) {
    const float step = std::min(std::abs(side), kSideSpeed * dt * std::clamp(v / 3.0f + 0.3f, 0.3f, 1.0f));
    a.offset_ += side > 0.0f ? step : -step;
    v0 = std::min(v0, 4.0f);
  }

  float acc = amax * (1.0f - std::pow(v / std::max(v0, 0.1f), 4.0f) - worst);
  acc = std::max(acc, -kHardBrake);
  float nv = std::max(0.0f, v + acc * dt);
  // Come to rest at the gap rather than creep up to it.
  if (standingGap <= a.gap + 0.5f && nv < 1.0f) nv = 0.0f;
  if (a.isStopped) nv = std::max(0.0f, v - kHardBrake * dt);
  a.v_ = nv;
  a.s_ += nv * dt;

  // On to the next lanes.
  while (a.s_ > lane->length) {
    int nx = upcoming(s, 0);
    if (nx < 0) {
      a.s_ = lane->length;
      a.v_ = 0.0f;
      break;
    }
    const float over = a.s_ - lane->length;
    leaveLane(s, index);
    if (s.held >= 0 && s.held != nx) unreserve(s);
    if (s.routeAt < s.route.size()) ++s.routeAt;
    a.s_ = over;
    enterLane(s, index, nx);
    if (s.passUntil >= 0.0f) s.passUntil -= lane->length;
    lane = &graph_.lane(nx);
  }

  // The pose: on the lane (shifted while going round), turned along it, a little eased on curves.
  const glm::vec3 ahead = graph_.pointAt(a.lane_, a.s_ + 1.0f), behind = graph_.pointAt(a.lane_, a.s_ - 1.0f);
  glm::vec3 dir = ahead - behind;
  dir.y = 0.0f;
  if (flatLen(dir) < 1e-3f) dir = graph_.directionAt(a.lane_, a.s_);
  dir = glm::normalize(dir);
  const glm::vec3 pos = graph_.pointAt(a.lane_, a.s_) + rightOf(dir) * a.offset_;
  Transform& t = a.object().transform();
  if (t.version() != s.writtenVersion || glm::distance(pos, s.writtenAt) > 1e-4f) {
    const float yaw = std::atan2(dir.x, dir.z);
    t.setPositionAndRotation(pos, glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    s.writtenAt = pos;
    s.writtenVersion = t.version();
  }
}

void LaneTraffic::fixedStep(float dt) {
  if (slots_.empty() || dt <= 0.0f) return;
  buildIfNeeded();
  if (graph_.empty()) return;
  ++frame_;
  // Far from everything watched from, bodies leave the physics world (a few cars a frame are measured).
  watch_.erase(std::remove_if(watch_.begin(), watch_.end(), [](const ObjectHandle& h) { return !h.get(); }),
               watch_.end());
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.used) continue;
    LaneAgent* a = s.agent.get();
    if (!a) continue;
    if (!s.placed) {
      place(s, *a);
      if (!s.placed) continue;
    }
    if (a->wantsRoute_) plan(s, *a);
    if ((frame_ + i) % kWatchEvery == 0) {
      float nearest = kInf;
      for (const ObjectHandle& h : watch_)
        if (Object* w = h.get(); w && w->activeInHierarchy())
          nearest = std::min(nearest, flatLen(w->transform().position() - a->object().transform().position()));
      if (nearest > kBodyOut && nearest < kInf)
        sendBodyAway(s, *a, true);
      else if (nearest < kBodyIn || nearest == kInf)
        sendBodyAway(s, *a, false);
    }
    // Far from everything watched from (its body away), a car is stepped one frame in kFarEvery, by the time
    // since its last step: nobody sees it, and it keeps its place in the traffic the same.
    s.owed += dt;
    if (s.bodyAway && (frame_ + i) % kFarEvery != 0) continue;
    step(s, *a, static_cast<int>(i), s.owed);
    s.owed = 0.0f;
  }
}

}  // namespace hc
