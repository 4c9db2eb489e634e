#include "platform/navigation/LaneAgent.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/navigation/LaneTraffic.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {
// A knock that hands the car to physics: from a body at least this heavy, coming at least this fast.
constexpr float kKnockMass = 300.0f, kKnockSpeed = 4.0f;
}  // namespace

bool LaneAgent::setDestination(glm::vec3 target) {
  if (!isActiveAndEnabled() || released_ || !traffic_) return false;
  target_ = target;
  wantsRoute_ = true;
  return true;
}

void LaneAgent::requestDestination(glm::vec3 target) { setDestination(target); }

float LaneAgent::remainingDistance() const { return traffic_ ? traffic_->remainingDistance(*this) : 0.0f; }

glm::vec3 LaneAgent::velocity() const { return driving() ? transform().forward() * v_ : glm::vec3(0.0f); }

bool LaneAgent::driving() const { return traffic_ && !released_ && lane_ >= 0; }

void LaneAgent::release() {
  if (released_) return;
  const glm::vec3 v = velocity();
  if (traffic_) traffic_->agentReleased(*this);
  traffic_ = nullptr;
  slot_ = -1;
  lane_ = -1;
  released_ = true;
  if (auto* rb = object().get<RigidBody>()) {
    rb->useGravity = true;
    rb->freezeRotation = false;
    rb->setKinematic(false);
    rb->setVelocity(v);
  }
}

// How fast a heavy body comes, sampled while it is in the car's trigger volume (its reach, a little beyond
// its body): a trigger stops nothing, so the samples before the bodies meet are the speed it comes at. The
// contact itself is reported after the step that stopped the body against this kinematic one.
void LaneAgent::sampleApproach(const Contact& c) {
  Object* other = c.otherBody.get();
  const RigidBody* rb = other ? other->get<RigidBody>() : nullptr;
  if (!rb || rb->isKinematic || rb->mass < kKnockMass) return;
  const float v = glm::length(rb->velocity());
  if (other->handle() != approaching_) {
    approaching_ = other->handle();
    approachSpeed_[0] = approachSpeed_[1] = v;
    return;
  }
  approachSpeed_[0] = approachSpeed_[1];
  approachSpeed_[1] = v;
}

void LaneAgent::onTriggerEnter(const Contact& c) { sampleApproach(c); }
void LaneAgent::onTriggerStay(const Contact& c) { sampleApproach(c); }

void LaneAgent::onCollisionEnter(const Contact& c) {
  if (!driving() || !c.otherBody || c.otherBody != approaching_) return;
  if (std::max(approachSpeed_[0], approachSpeed_[1]) < kKnockSpeed) return;
  release();
}

void LaneAgent::onEnable() {
  if (released_) return;
  traffic_ = scene().system<LaneTraffic>();
  slot_ = traffic_ ? traffic_->agentEnabled(*this) : -1;
  lane_ = -1;
  if (wantsRoute_ || target_ != glm::vec3(0.0f)) wantsRoute_ = true;
}

void LaneAgent::onDisable() {
  if (traffic_) traffic_->agentDisabled(*this);
  traffic_ = nullptr;
  slot_ = -1;
  lane_ = -1;
  v_ = 0.0f;
}

void LaneAgent::describe(TypeBuilder<LaneAgent>& t) {
  t.field("speed", &LaneAgent::speed).field("acceleration", &LaneAgent::acceleration);
  t.field("braking", &LaneAgent::braking).field("gap", &LaneAgent::gap).field("headway", &LaneAgent::headway);
  t.field("length", &LaneAgent::length).field("width", &LaneAgent::width);
  t.field("isStopped", &LaneAgent::isStopped);
  t.op("setDestination", &LaneAgent::requestDestination).op("release", &LaneAgent::release);
  t.single();
}

}  // namespace hc
