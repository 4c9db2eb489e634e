#include "platform/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"

namespace hc {

namespace {
// A destination this close to the one being followed is the same one: the walkers that chase a moving
// car ask every frame, and re-planning for a few centimetres would only cost.
constexpr float kSameDestination = 0.1f;
using PathState = NavigationWorld::PathState;
}  // namespace

bool NavMeshAgent::setDestination(glm::vec3 target) {
  if (!isActiveAndEnabled()) return false;
  // The same destination again is no news, unless the agent was there and has since been pushed away.
  if (wantsTarget_ && glm::distance(target, target_) < kSameDestination) {
    std::optional<glm::vec3> at = world_ ? world_->arrivedAt(*this) : std::nullopt;
    if (!at || glm::distance(transform().position(), *at) < 2.0f * kSameDestination) return true;
  }
  target_ = target;
  wantsTarget_ = true;
  ++request_;
  return true;
}

void NavMeshAgent::requestDestination(glm::vec3 target) { setDestination(target); }

void NavMeshAgent::resetPath() {
  wantsTarget_ = false;  // the world takes the crowd's request back at the next frame
  ++request_;
}

bool NavMeshAgent::isOnNavMesh() const { return world_ && world_->inCrowd(*this); }

float NavMeshAgent::remainingDistance() const {
  if (!wantsTarget_) return 0.0f;
  if (world_ && (world_->arrivedAt(*this) || world_->targetFailed(*this))) return 0.0f;
  if (world_ && world_->inCrowd(*this) && world_->agentPathState(*this) == PathState::Valid)
    return world_->pathLength(*this);
  return glm::distance(transform().position(), target_);
}

glm::vec3 NavMeshAgent::velocity() const { return world_ ? world_->agentVelocity(*this) : glm::vec3(0.0f); }

bool NavMeshAgent::hasPath() const {
  return wantsTarget_ && world_ && !world_->arrivedAt(*this) && !world_->targetFailed(*this) &&
         world_->inCrowd(*this) && world_->agentPathState(*this) == PathState::Valid;
}

bool NavMeshAgent::pathPending() const {
  if (!wantsTarget_) return false;
  if (world_ && (world_->arrivedAt(*this) || world_->targetFailed(*this))) return false;
  if (!world_ || !world_->inCrowd(*this) || !world_->targetSent(*this)) return true;
  PathState s = world_->agentPathState(*this);
  return s != PathState::Valid && s != PathState::Failed;
}

void NavMeshAgent::onEnable() {
  world_ = scene().system<NavigationWorld>();
  slot_ = world_ ? world_->agentEnabled(*this) : -1;
}

void NavMeshAgent::onDisable() {
  if (world_) world_->agentDisabled(*this);
  world_ = nullptr;
  slot_ = -1;
  resetPath();
}

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
  t.field("speed", &NavMeshAgent::speed).field("acceleration", &NavMeshAgent::acceleration);
  t.field("angularSpeed", &NavMeshAgent::angularSpeed).field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  t.field("radius", &NavMeshAgent::radius).field("height", &NavMeshAgent::height);
  t.field("baseOffset", &NavMeshAgent::baseOffset).field("isStopped", &NavMeshAgent::isStopped);
  t.field("queryFilter", &NavMeshAgent::queryFilter);
  t.op("setDestination", &NavMeshAgent::requestDestination);
  t.op("stop", &NavMeshAgent::stop).op("resume", &NavMeshAgent::resume).op("resetPath", &NavMeshAgent::resetPath);
  t.single();
}

}  // namespace hc
