#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "app/AutopilotDetour.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/CarCameraRig.h"
#include "platform/vehicle/CarController.h"
#include "platform/window/TouchScreen.h"

namespace hc {

namespace {

constexpr float kPi = 3.14159265f;
// The path is planned again this often (game seconds), so that a mover pushed off it finds its way back.
constexpr double kReplanEvery = 1.0;
// Progress is checked this often; less than this much movement since the last check counts as stuck.
constexpr double kStuckCheckEvery = 1.0;
constexpr float kStuckOnFoot = 0.6f, kStuckInCar = 1.0f;
constexpr double kBackOffOnFoot = 0.5, kBackOffInCar = 1.2;

// On foot: a corner counts as passed this near; the player turns on the spot beyond this heading error.
constexpr float kCornerOnFoot = 0.7f;
constexpr float kWalkerRadius = 0.45f;  // the player's capsule and a little room
constexpr float kWideTurn = 3.5f;       // how far off the kerb a car takes a turn
constexpr float kWalkWithin = 55.0f;    // degrees of heading error under which the player walks on
constexpr float kTurnDeadband = 3.0f;

// In a car.
constexpr float kCornerInCar = 3.0f;
constexpr float kWheelBase = 2.6f;      // for the steering geometry; near enough for every car
constexpr float kCruise = 17.0f;        // units per second on the open road (about 60 km/h)
constexpr float kCornerSpeed = 6.0f;    // through a right-angle turn
constexpr float kBraking = 3.0f;        // units per second squared the autopilot plans to brake at
constexpr float kSteerDeadband = 1.5f;  // degrees
constexpr float kArriveSpeed = 2.5f;    // what it slows to at the end
// Turning round when the way on lies behind.
constexpr float kTurnRoundAbove = 110.0f, kTurnRoundDone = 50.0f;  // degrees of heading error
constexpr double kTurnGo = 3.0, kTurnBack = 1.6;                   // seconds of each go, at most
constexpr float kTurnRoom = 3.2f;                                  // from the car's middle to what is ahead
constexpr float kTurnSpeed = 2.5f;                                 // units per second while turning

float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Yaw of a direction in degrees (0 along +z, positive towards +x).
float yawOf(glm::vec3 d) { return std::atan2(d.x, d.z) * 180.0f / kPi; }

float wrap(float deg) {
  while (deg > 180.0f) deg -= 360.0f;
  while (deg < -180.0f) deg += 360.0f;
  return deg;
}

Key keyAt(int i) { return static_cast<Key>(i); }

bool walksByItself(const Object* o) {
  for (; o; o = o->transform().parent())
    if (o->get<NavMeshAgent>()) return true;
  return false;
}

}  // namespace

Autopilot::Autopilot(Engine& engine) : engine_(engine), held_(static_cast<size_t>(Key::Count), false) {}

Autopilot::~Autopilot() { release(); }

Autopilot::Mover Autopilot::locate() {
  Scene* scene = engine_.scene();
  if (!scene) return {};
  // Driving: the car camera rig is up and follows a car that answers to the wheel.
  if (Object* rigObject = scene->find("MoxMainCamera"); rigObject && rigObject->activeInHierarchy()) {
    if (auto* rig = rigObject->get<CarCameraRig>(); rig && rig->enabled())
      if (Object* car = rig->playerCar.get(); car && car->activeInHierarchy())
        if (auto* cc = car->get<CarController>(); cc && cc->canControl) return {car, true};
  }
  if (Object* player = scene->findWithTag("Player")) return {player, false};
  return {};
}

bool Autopilot::begin(glm::vec3 target, std::string& error) {
  target_ = target;
  Mover m = locate();
  if (!m.body) {
    error = "there is no player to take there";
    return false;
  }
  mover_ = m.body->handle();
  inCar_ = m.car;
  plan(m.body->transform().position());
  checkPos_ = m.body->transform().position();
  checkAt_ = engine_.time() + kStuckCheckEvery;
  backOffUntil_ = 0.0;
  backOffs_ = 0;
  return true;
}

void Autopilot::plan(glm::vec3 from) {
  path_.clear();
  next_ = 0;
  if (Scene* scene = engine_.scene())
    if (auto* nav = scene->system<NavigationWorld>())
      path_ = nav->findPath(from, target_, inCar_ ? NavQueryFilter::Vehicle : NavQueryFilter::Walker);
  // A shortest path cuts every corner as tight as the mesh allows: right at the kerb. A car takes its
  // turns wide of it instead, out towards the middle of the junction.
  if (inCar_ && path_.size() >= 3) {
    std::vector<glm::vec3> wide = path_;
    for (size_t i = 1; i + 1 < path_.size(); ++i) {
      glm::vec3 in = path_[i] - path_[i - 1], out = path_[i + 1] - path_[i];
      in.y = out.y = 0.0f;
      if (glm::length(in) < 0.1f || glm::length(out) < 0.1f) continue;
      glm::vec3 away = glm::normalize(in) - glm::normalize(out);
      if (glm::length(away) < 0.2f) continue;  // all but straight on
      float room = std::min({kWideTurn, glm::length(in) * 0.5f, glm::length(out) * 0.5f});
      wide[i] = path_[i] + glm::normalize(away) * room;
    }
    path_ = std::move(wide);
  }
  // No mesh, or no way found: straight at it, and whatever is in the way is steered round.
  if (path_.empty()) path_.push_back(target_);
  // The path's last corner is where the mesh ends nearest the target; the target itself comes after.
  if (flat(path_.back(), target_) > 0.3f) path_.push_back(target_);
  // On foot, round the parked cars and whatever else has a body of its own (the mesh does not know them),
  // and round the small rings that open a screen.
  if (!inCar_)
    if (Scene* scene = engine_.scene())
      if (Object* walker = mover_.get()) {
        DetourWorld w{scene->system<PhysicsWorld>(), scene->system<NavigationWorld>(), walker, kWalkerRadius};
        path_ = routeRoundBodies(w, from, std::move(path_));
      }
  replanAt_ = engine_.time() + kReplanEvery;
}

float Autopilot::distanceLeft() {
  Mover m = locate();
  if (!m.body) return flat(glm::vec3(0.0f), target_);
  return flat(m.body->transform().position(), target_);
}

bool Autopilot::arrived() {
  Mover m = locate();
  if (!m.body) return false;
  return flat(m.body->transform().position(), target_) <= (m.car ? kReachInCar : kReachOnFoot);
}

void Autopilot::hold(int key, bool on) {
  if (held_[static_cast<size_t>(key)] == on) return;
  held_[static_cast<size_t>(key)] = on;
  if (!touch_) engine_.input().holdKey(keyAt(key), KeySource::Autopilot, on);
}

void Autopilot::release() {
  for (size_t i = 0; i < held_.size(); ++i)
    if (held_[i]) hold(static_cast<int>(i), false);
  if (touch_) placeFingers();
}

// The autopilot's fingers are the console's last two.
constexpr int kFirstFinger = TouchScreen::kConsoleFingers + 1;
enum Part { kPad, kSteerLeft, kSteerRight, kPedalGas, kPedalBrake };

void Autopilot::finger(int which, bool on, glm::vec2 at, int part) {
  TouchScreen& screen = TouchScreen::of(engine_);
  Finger& f = fingers_[which];
  const int n = kFirstFinger + which;
  std::string error;
  if (!on) {
    if (f.part >= 0) screen.consoleFinger(n, false, true, f.at, error);
    f = {};
    return;
  }
  if (f.part == part && f.at == at) return;
  // A finger that slides onto another control keeps the one it went down on: lift and put it down again.
  const bool fresh = f.part != part;
  if (fresh && f.part >= 0) screen.consoleFinger(n, false, true, f.at, error);
  screen.consoleFinger(n, fresh, false, at, error);
  f = {part, at};
  if (fresh && screen.ownerOf(TouchScreen::consoleId(n)) != TouchScreen::Owner::Touch && touchProblem_.empty()) {
    const UiElement* cover = screen.layout().hit(at);
    Object* o = cover && cover->component.get() ? &cover->component.get()->object() : nullptr;
    touchProblem_ = "the on-screen control at " + std::to_string(static_cast<int>(at.x)) + " " +
                    std::to_string(static_cast<int>(at.y)) + " did not take the finger" +
                    (o                 ? " (" + o->path() + " lies over it)"
                     : screen.inPlay() ? ""
                                       : " (the game is not in play)");
  }
}

void Autopilot::placeFingers() {
  TouchScreen& screen = TouchScreen::of(engine_);
  const TouchControls::Geometry g = screen.controls().geometry(screen.size());
  auto centre = [](const ScreenRect& r) { return glm::vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f); };
  if (!inCar_) {
    finger(1, false, {}, kPad);
    glm::vec2 dir(static_cast<float>(wants(Key::D)) - static_cast<float>(wants(Key::A)),
                  static_cast<float>(wants(Key::S)) - static_cast<float>(wants(Key::W)));
    if (dir == glm::vec2(0.0f)) return finger(0, false, {}, kPad);
    finger(0, true, g.padCentre + glm::normalize(dir) * g.padRadius * 0.7f, kPad);
    return;
  }
  const bool left = wants(Key::A) && !wants(Key::D), right = wants(Key::D) && !wants(Key::A);
  if (left || right)
    finger(0, true, centre(left ? g.steerLeft : g.steerRight), left ? kSteerLeft : kSteerRight);
  else
    finger(0, false, {}, kSteerLeft);
  const bool gas = wants(Key::W), brake = !gas && (wants(Key::S) || wants(Key::Space));
  if (gas || brake)
    finger(1, true, centre(gas ? g.throttle : g.brake), gas ? kPedalGas : kPedalBrake);
  else
    finger(1, false, {}, kPedalGas);
}

void Autopilot::advanceCorners(glm::vec3 pos, float within) {
  while (next_ + 1 < path_.size() && flat(pos, path_[next_]) <= within) ++next_;
}

// The point `lookahead` along the path from the nearest point of the current leg.
glm::vec3 Autopilot::aimPoint(glm::vec3 from, float lookahead) {
  glm::vec3 p = from;
  float left = lookahead;
  for (size_t i = next_; i < path_.size(); ++i) {
    float d = flat(p, path_[i]);
    if (d >= left) return p + (path_[i] - p) * (left / std::max(d, 1e-4f));
    left -= d;
    p = path_[i];
  }
  return path_.back();
}

// Something that moves (a walker, a car) on the way ahead: which way to veer round it, in degrees, or 0.
float Autopilot::avoidance(Object& mover, glm::vec3 pos, glm::vec3 dir, float height, float range, float width) {
  Scene* scene = engine_.scene();
  auto* physics = scene ? scene->system<PhysicsWorld>() : nullptr;
  if (!physics) return 0.0f;
  glm::vec3 d = glm::normalize(glm::vec3(dir.x, 0.0f, dir.z));
  glm::vec3 side(-d.z, 0.0f, d.x);  // to the left of d (+x is to the right of +z)
  auto blockedAt = [&](glm::vec3 offset) -> float {
    auto hit = physics->raycastPast(mover, pos + glm::vec3(0, height, 0) + offset, d, range);
    if (!hit) return range;
    // Walls are the path's business; what has a body, or walks by itself (a fare standing in the street, his
    // capsule static beside his navigation agent), is steered round.
    if (!hit->body.get() && !walksByItself(hit->object.get())) return range;
    if (Object* b = hit->body.get(); b == &mover) return range;
    return hit->distance;
  };
  float left = blockedAt(side * width), mid = blockedAt(glm::vec3(0.0f)), right = blockedAt(-side * width);
  if (mid >= range && left >= range && right >= range) return 0.0f;
  // Veer to the side that is clearer, harder the nearer the obstacle.
  float nearest = std::min({left, mid, right});
  float strength = 25.0f + 50.0f * (1.0f - nearest / range);
  return left > right ? -strength : strength;
}

// How far the car could drive along `dir` before meeting anything solid (walls and all).
float Autopilot::clearAhead(Object& car, glm::vec3 pos, glm::vec3 dir) {
  Scene* scene = engine_.scene();
  auto* physics = scene ? scene->system<PhysicsWorld>() : nullptr;
  if (!physics) return 100.0f;
  glm::vec3 d = glm::normalize(glm::vec3(dir.x, 0.0f, dir.z));
  auto hit = physics->raycastPast(car, pos + glm::vec3(0, 0.7f, 0), d, 100.0f);
  return hit ? hit->distance : 100.0f;
}

// The side with more room to swing the nose round (+1 right, -1 left).
float Autopilot::roomierSide(Object& car, glm::vec3 pos, glm::vec3 fwd) {
  glm::vec3 right(fwd.z, 0.0f, -fwd.x);
  return clearAhead(car, pos, right) >= clearAhead(car, pos, -right) ? 1.0f : -1.0f;
}

void Autopilot::steer() {
  Mover m = locate();
  if (!m.body) {
    release();
    return;
  }
  if (m.body->handle() != mover_ || m.car != inCar_) {  // got in or out of a car on the way
    release();
    mover_ = m.body->handle();
    inCar_ = m.car;
    plan(m.body->transform().position());
  }
  const double now = engine_.time();
  const glm::vec3 pos = m.body->transform().position();
  if (now >= replanAt_) plan(pos);

  // Stuck: back off for a moment, then plan afresh.
  if (now >= checkAt_) {
    bool backing = now < backOffUntil_;
    const float moved = flat(pos, checkPos_);
    checkPos_ = pos;
    checkAt_ = now + kStuckCheckEvery;
    if (!backing && !turning_ && moved < (m.car ? kStuckInCar : kStuckOnFoot)) {
      backOffUntil_ = now + (m.car ? kBackOffInCar : kBackOffOnFoot);
      checkAt_ = backOffUntil_ + kStuckCheckEvery;  // the way out is judged once it is over
      ++backOffs_;
    }
  }
  const float dt = 1.0f / 60.0f;
  if (m.car)
    steerCar(*m.body, dt);
  else
    steerOnFoot(*m.body, dt);
  if (touch_) placeFingers();
}

void Autopilot::steerOnFoot(Object& player, float) {
  const double now = engine_.time();
  const glm::vec3 pos = player.transform().position();
  for (int k : {int(Key::Space), int(Key::Up), int(Key::Down), int(Key::Left), int(Key::Right)}) hold(k, false);
  if (now < backOffUntil_) {
    // Step back and aside, alternating sides with each try.
    hold(int(Key::W), false);
    hold(int(Key::S), true);
    bool right = backOffs_ % 2 == 1;
    hold(int(Key::D), right);
    hold(int(Key::A), !right);
    if (now + 0.05 >= backOffUntil_) plan(pos);
    return;
  }
  hold(int(Key::S), false);
  advanceCorners(pos, kCornerOnFoot);
  glm::vec3 aim = aimPoint(pos, 1.5f);
  glm::vec3 to = aim - pos;
  if (glm::length(glm::vec2(to.x, to.z)) < 1e-3f) to = target_ - pos;
  float error = wrap(yawOf(to) - yawOf(player.transform().forward()));
  error += avoidance(player, pos, to, 0.9f, 2.5f, 0.4f);
  error = wrap(error);
  hold(int(Key::D), error > kTurnDeadband);
  hold(int(Key::A), error < -kTurnDeadband);
  hold(int(Key::W), std::abs(error) < kWalkWithin);
}

void Autopilot::steerCar(Object& car, float) {
  const double now = engine_.time();
  auto* cc = car.get<CarController>();
  const glm::vec3 pos = car.transform().position();
  const glm::vec3 fwd = car.transform().forward();
  const float speed = cc ? cc->forwardSpeed() : 0.0f;
  for (int k : {int(Key::Up), int(Key::Down), int(Key::Left), int(Key::Right)}) hold(k, false);

  advanceCorners(pos, kCornerInCar);
  const float lookahead = std::clamp(4.0f + 0.6f * std::abs(speed), 5.0f, 18.0f);
  glm::vec3 aim = aimPoint(pos, lookahead);
  glm::vec3 to = aim - pos;
  float alpha = wrap(yawOf(to) - yawOf(fwd));  // degrees, positive: the aim lies to the right
  const float dist = flat(pos, target_);

  if (now < backOffUntil_) {
    // Reverse out with the wheels the other way, so that the nose swings to the clear side (or towards the
    // way on when nothing was seen in the way).
    float side = avoidSide_ != 0.0f ? avoidSide_ : alpha;
    hold(int(Key::W), false);
    hold(int(Key::Space), false);
    hold(int(Key::S), speed > -kTurnSpeed);  // backing out gently
    hold(int(Key::D), side < 0.0f);
    hold(int(Key::A), side > 0.0f);
    if (now + 0.05 >= backOffUntil_) plan(pos);
    return;
  }

  // The way on lies behind: turn round in as many goes as the road's width needs, forward on full lock
  // towards it, back on the other lock when something is close ahead or a go has gone on long enough.
  if (!turning_ && std::abs(alpha) > kTurnRoundAbove && std::abs(speed) < kCornerSpeed) {
    turning_ = true;
    // Towards the way on, unless it lies straight behind: then to the side with more room.
    turnSide_ = std::abs(alpha) > 150.0f ? roomierSide(car, pos, fwd) : (alpha > 0.0f ? 1.0f : -1.0f);
    turnReverse_ = false;
    turnPhaseUntil_ = now + kTurnGo;
  }
  if (turning_) {
    if (std::abs(alpha) < kTurnRoundDone) {
      turning_ = false;
      checkPos_ = pos;
      checkAt_ = now + kStuckCheckEvery;
    } else {
      const float room = clearAhead(car, pos, fwd);
      // A go that has stalled against something ends too.
      const bool stalled = now > turnPhaseUntil_ - (turnReverse_ ? kTurnBack : kTurnGo) + 1.0 && std::abs(speed) < 0.3f;
      if (!turnReverse_ && (now >= turnPhaseUntil_ || room < kTurnRoom || stalled)) {
        turnReverse_ = true;
        turnPhaseUntil_ = now + kTurnBack;
      } else if (turnReverse_ && (now >= turnPhaseUntil_ || clearAhead(car, pos, -fwd) < kTurnRoom * 0.6f || stalled)) {
        turnReverse_ = false;
        turnPhaseUntil_ = now + kTurnGo;
      }
      const bool towards = !turnReverse_;
      const bool creep = std::abs(speed) < kTurnSpeed;
      hold(int(Key::Space), false);
      hold(int(Key::W), towards && creep);
      hold(int(Key::S), !towards && creep);
      const bool right = (turnSide_ > 0.0f) == towards;
      hold(int(Key::D), right);
      hold(int(Key::A), !right);
      return;
    }
  }

  const float veer = avoidance(car, pos, fwd, 0.7f, 8.0f + std::abs(speed) * 0.8f, 1.1f);
  if (veer != 0.0f) avoidSide_ = veer;
  alpha = wrap(alpha + veer);

  // Pure pursuit: the wheel angle that bends the car's path through the aim point.
  float ahead = std::max(glm::length(glm::vec2(to.x, to.z)), 1.0f);
  float wanted = std::atan(2.0f * kWheelBase * std::sin(alpha * kPi / 180.0f) / ahead) * 180.0f / kPi;
  if (std::abs(alpha) > 90.0f) wanted = alpha > 0 ? 90.0f : -90.0f;  // behind: full lock
  float angle = cc ? cc->steeringAngle() : 0.0f;
  hold(int(Key::D), wanted > angle + kSteerDeadband || (wanted > kSteerDeadband && angle < wanted));
  hold(int(Key::A), wanted < angle - kSteerDeadband || (wanted < -kSteerDeadband && angle > wanted));

  // Speed: slow for the next turn and for the end of the trip.
  float limit = kCruise;
  {
    glm::vec3 p = pos;
    float along = 0.0f;
    glm::vec3 heading = fwd;
    for (size_t i = next_; i < path_.size() && along < 60.0f; ++i) {
      glm::vec3 leg = path_[i] - p;
      float len = flat(path_[i], p);
      if (len > 0.5f) {
        float turn = std::abs(wrap(yawOf(leg) - yawOf(heading)));
        float v = kCruise - (kCruise - kCornerSpeed) * std::clamp(turn / 90.0f, 0.0f, 1.0f);
        limit = std::min(limit, std::sqrt(v * v + 2.0f * kBraking * along));
        heading = leg;
      }
      along += len;
      p = path_[i];
    }
  }
  limit = std::min(limit, std::max(kArriveSpeed, std::sqrt(2.0f * kBraking * std::max(dist - kReachInCar, 0.0f))));
  if (std::abs(alpha) > 60.0f || veer != 0.0f) limit = std::min(limit, kCornerSpeed);
  const bool accelerate = speed < limit - 0.5f;
  const bool brake = speed > limit + 2.0f;
  hold(int(Key::W), accelerate);
  hold(int(Key::S), brake);
  hold(int(Key::Space), speed > limit + 8.0f);
}

}  // namespace hc
