#include "platform/vehicle/CarController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <glm/vector_relational.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};

// The wheels' rays see the world's solid things, except the car itself (its body and everything riding on
// it), trigger volumes and characters: a car does not stand on a pedestrian's capsule. They are met exactly
// by the physics world's own ray (Bullet's loses short rays against very large boxes, such as a city's
// ground, and a wheel ray is always short).
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(PhysicsWorld& world, ObjectHandle car) : world_(world) {
    filter_.characters = false;
    filter_.skipRoot = car;
  }
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    std::optional<ExactRayHit> hit = exactRay(world_, from, to, filter_);
    if (!hit) return nullptr;
    result.m_distFraction = hit->fraction;
    result.m_hitPointInWorld = hit->point;
    result.m_hitNormalInWorld = hit->normal;
    return const_cast<btCollisionObject*>(hit->object);
  }

 private:
  PhysicsWorld& world_;
  ExactRayFilter filter_;
};

float fade(float speed, float limit) {
  if (limit <= 0.0f) return 0.0f;
  float r = std::max(0.0f, speed) / limit;
  return std::clamp(1.0f - r * r, 0.0f, 1.0f);
}

}  // namespace

struct CarController::Chassis {
  btRigidBody* body = nullptr;  // compared, never used once the body is gone
  uint32_t entryId = 0;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::start() {
  // The wheels' poses in the content are their rest poses, in the car's axes.
  wheels_.clear();
  Transform& car = transform();
  glm::quat inv = glm::inverse(car.rotation());
  auto add = [&](const std::vector<ObjectHandle>& list, bool front) {
    for (const ObjectHandle& h : list) {
      Object* w = h.get();
      if (!w) continue;
      Wheel wheel;
      wheel.object = h;
      wheel.front = front;
      wheel.restPosition = inv * (w->transform().position() - car.position());
      wheel.restRotation = inv * w->transform().rotation();
      wheels_.push_back(wheel);
    }
  };
  add(frontWheels, true);
  add(rearWheels, false);
  if (wheels_.empty()) log().warn("CarController on \"" + object().path() + "\" has no wheels: it cannot drive");
}

void CarController::onDisable() { chassis_.reset(); }

void CarController::KillOrStartEngine(int start) { engineOn = start != 0; }

float CarController::forwardSpeed() const {
  auto* rb = object().get<RigidBody>();
  if (!rb) return 0.0f;
  return glm::dot(rb->velocity(), transform().forward());
}

float CarController::steeringAngle() const { return steerAngle_; }
size_t CarController::wheelCount() const { return wheels_.size(); }
bool CarController::simulating() const { return chassis_ != nullptr; }

bool CarController::wheelOnGround(size_t i) const {
  if (!chassis_ || i >= wheels_.size()) return false;
  return chassis_->vehicle->getWheelInfo(static_cast<int>(i)).m_raycastInfo.m_isInContact;
}

bool CarController::ensureChassis() {
  auto* rb = object().get<RigidBody>();
  btRigidBody* body = rb ? bulletBody(*rb) : nullptr;
  if (!body || wheels_.empty()) {
    chassis_.reset();
    return false;
  }
  if (chassis_ && chassis_->body == body && chassis_->entryId == rb->entryId) return true;

  // The body is new (first step, or it left the world and came back): build the wheels on it afresh.
  auto c = std::make_unique<Chassis>();
  c->body = body;
  c->entryId = rb->entryId;
  c->raycaster = std::make_unique<WheelRaycaster>(*rb->world, object().handle());
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = dampingCompression;
  tuning.m_suspensionDamping = dampingRelaxation;
  tuning.m_maxSuspensionTravelCm = suspensionTravel * 100.0f;
  tuning.m_frictionSlip = frictionSlip;
  tuning.m_maxSuspensionForce = maxSuspensionForce;
  c->vehicle = std::make_unique<btRaycastVehicle>(tuning, body, c->raycaster.get());
  c->vehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
  for (const Wheel& w : wheels_) {
    glm::vec3 hanger = w.restPosition + kUp * suspensionRestLength;
    btWheelInfo& info = c->vehicle->addWheel(toBt(hanger), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                             suspensionRestLength, wheelRadius, tuning, w.front);
    info.m_rollInfluence = rollInfluence;
  }
  chassis_ = std::move(c);
  return true;
}

void CarController::readInput() {
  const Input& in = input();
  bool forward = in.key(Key::W) || in.key(Key::Up);
  bool back = in.key(Key::S) || in.key(Key::Down);
  bool right = in.key(Key::D) || in.key(Key::Right);
  bool left = in.key(Key::A) || in.key(Key::Left);
  throttle_ = static_cast<float>(forward) - static_cast<float>(back);
  steerInput_ = static_cast<float>(right) - static_cast<float>(left);
  handbrake_ = in.key(Key::Space);
}

void CarController::applyDrive(float dt) {
  btRaycastVehicle& v = *chassis_->vehicle;
  const bool driving = canControl && engineOn;
  if (driving) {
    readInput();
  } else {
    throttle_ = steerInput_ = 0.0f;
    handbrake_ = false;
  }

  const float speed = forwardSpeed();
  float engine = 0.0f;  // newtons over the driven wheels
  float brake = 0.0f;   // newtons over all wheels
  if (!canControl) {
    brake = brakeForce;  // nobody at the wheel: the car holds still
  } else if (throttle_ > 0.0f) {
    if (speed < -1.0f)
      brake = brakeForce * throttle_;
    else
      engine = engineForce * throttle_ * fade(speed, topSpeed);
  } else if (throttle_ < 0.0f) {
    if (speed > 1.0f)
      brake = brakeForce * -throttle_;
    else
      engine = engineForce * 0.5f * throttle_ * fade(-speed, reverseSpeed);
  } else {
    brake = rollingResistance;
  }

  // Steering: the lock narrows with speed so that full lock stays drivable on the move.
  float lock = maxSteerAngle *
               (1.0f + (highSpeedSteer - 1.0f) * std::clamp(std::abs(speed) / std::max(topSpeed, 1e-3f), 0.0f, 1.0f));
  float target = steerInput_ * lock;
  float turn = steerSpeed * dt;
  steerAngle_ += std::clamp(target - steerAngle_, -turn, turn);

  int driven = 0, rear = 0;
  for (const Wheel& w : wheels_) {
    driven += driveType == DriveType::AllWheels || (driveType == DriveType::FrontWheels) == w.front;
    rear += !w.front;
  }
  const float wheels = static_cast<float>(wheels_.size());
  for (size_t i = 0; i < wheels_.size(); ++i) {
    const Wheel& w = wheels_[i];
    const int idx = static_cast<int>(i);
    bool isDriven = driveType == DriveType::AllWheels || (driveType == DriveType::FrontWheels) == w.front;
    v.applyEngineForce(isDriven && driven ? engine / static_cast<float>(driven) : 0.0f, idx);
    float wheelBrake = brake / wheels;
    btWheelInfo& info = v.getWheelInfo(idx);
    // Tuning written at run time (the console, a mission) takes effect at once.
    info.m_suspensionStiffness = suspensionStiffness;
    info.m_wheelsDampingCompression = dampingCompression;
    info.m_wheelsDampingRelaxation = dampingRelaxation;
    info.m_maxSuspensionForce = maxSuspensionForce;
    info.m_rollInfluence = rollInfluence;
    info.m_frictionSlip = frictionSlip;
    if (handbrake_ && !w.front && rear) {
      wheelBrake += handbrakeForce / static_cast<float>(rear);
      info.m_frictionSlip = frictionSlip * handbrakeGrip;
    }
    v.setBrake(wheelBrake * dt, idx);  // Bullet takes the brake as an impulse per step
    v.setSteeringValue(w.front ? glm::radians(steerAngle_) : 0.0f, idx);
  }
  if (engine != 0.0f || steerInput_ != 0.0f || handbrake_) chassis_->body->activate(true);
}

void CarController::fixedUpdate() {
  if (!ensureChassis()) return;
  btRigidBody* body = chassis_->body;
  if (body->isStaticOrKinematicObject()) return;  // parked for good until something makes it dynamic
  const float step = dt();
  applyDrive(step);
  if (!body->isActive()) return;  // asleep on its wheels
  // The wheels push on the body now; the world integrates it in the step that follows.
  chassis_->vehicle->updateVehicle(step);
}

void CarController::lateUpdate() { placeWheels(); }

void CarController::placeWheels() {
  if (!chassis_) return;
  Transform& car = transform();
  const glm::vec3 carPos = car.position();
  const glm::quat carRot = car.rotation();
  // A wheel right under an unscaled car is placed in the car's axes; any other in the world's.
  const bool unscaled = glm::all(glm::lessThan(glm::abs(car.lossyScale() - glm::vec3(1.0f)), glm::vec3(1e-6f)));
  const glm::quat steer = glm::angleAxis(glm::radians(steerAngle_), kUp);  // the same for every front wheel
  for (size_t i = 0; i < wheels_.size(); ++i) {
    Object* o = wheels_[i].object.get();
    if (!o) continue;
    const btWheelInfo& info = chassis_->vehicle->getWheelInfo(static_cast<int>(i));
    // Bullet keeps the suspension at its rest length while the wheel hangs free.
    float rise = suspensionRestLength - static_cast<float>(info.m_raycastInfo.m_suspensionLength);
    glm::vec3 local = wheels_[i].restPosition + kUp * rise;
    glm::quat roll = glm::angleAxis(static_cast<float>(info.m_rotation), glm::vec3(1, 0, 0));
    glm::quat turn = (wheels_[i].front ? steer * roll : roll) * wheels_[i].restRotation;
    Transform& wt = o->transform();
    if (unscaled && wt.parent() == &object()) {
      wt.setLocalPosition(local);
      wt.setLocalRotation(turn);
    } else {
      wt.setPositionAndRotation(carPos + carRot * local, carRot * turn);
    }
  }
}

void CarController::describe(TypeBuilder<CarController>& t) {
  t.field("canControl", &CarController::canControl).field("engineOn", &CarController::engineOn);
  t.field("frontWheels", &CarController::frontWheels).field("rearWheels", &CarController::rearWheels);
  t.field("driveType", &CarController::driveType);
  t.field("engineForce", &CarController::engineForce).field("topSpeed", &CarController::topSpeed);
  t.field("reverseSpeed", &CarController::reverseSpeed).field("brakeForce", &CarController::brakeForce);
  t.field("handbrakeForce", &CarController::handbrakeForce)
      .field("rollingResistance", &CarController::rollingResistance);
  t.field("maxSteerAngle", &CarController::maxSteerAngle).field("highSpeedSteer", &CarController::highSpeedSteer);
  t.field("steerSpeed", &CarController::steerSpeed);
  t.field("wheelRadius", &CarController::wheelRadius)
      .field("suspensionRestLength", &CarController::suspensionRestLength);
  t.field("suspensionTravel", &CarController::suspensionTravel);
  t.field("suspensionStiffness", &CarController::suspensionStiffness);
  t.field("dampingCompression", &CarController::dampingCompression);
  t.field("dampingRelaxation", &CarController::dampingRelaxation);
  t.field("maxSuspensionForce", &CarController::maxSuspensionForce);
  t.field("frictionSlip", &CarController::frictionSlip).field("handbrakeGrip", &CarController::handbrakeGrip);
  t.field("rollInfluence", &CarController::rollInfluence);
  t.op("KillOrStartEngine", &CarController::KillOrStartEngine);
  t.single();
}

}  // namespace hc
