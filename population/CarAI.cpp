#include "population/CarAI.h"

#include <glm/geometric.hpp>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/RigidBody.h"

namespace hc {

void CarAI::describe(TypeBuilder<CarAI>& t) {
  t.field("nm", &CarAI::nm)
      .field("targets", &CarAI::targets)
      .field("reached", &CarAI::reached)
      .field("currentTarget", &CarAI::currentTarget);
}

void CarAI::start() {
  targets.clear();
  for (Object* o : scene().findAllWithTag("Road")) targets.push_back(o->handle());
  auto* agent = object().get<NavMeshAgent>();
  nm = agent ? agent->handleAs<NavMeshAgent>() : Handle<NavMeshAgent>();
  auto* rb = object().get<RigidBody>();
  body_ = rb ? rb->handleAs<RigidBody>() : Handle<RigidBody>();
  if (!targets.empty()) driveTo(random().range(0, static_cast<int>(targets.size())));
  reached = false;
}

void CarAI::driveTo(int index) {
  currentTarget = index;
  Object* road = targets[static_cast<size_t>(index)].get();
  if (NavMeshAgent* agent = nm.get(); agent && road) agent->setDestination(road->transform().position());
}

void CarAI::update() {
  if (targets.empty()) return;
  if (currentTarget < 0 || currentTarget >= static_cast<int>(targets.size())) currentTarget = 0;
  if (Object* road = targets[static_cast<size_t>(currentTarget)].get())
    if (glm::distance(transform().position(), road->transform().position()) < kReachDistance) reached = true;
  if (reached) {
    reached = false;
    driveTo(random().range(0, static_cast<int>(targets.size())));
  }
  // The agent moves the car; its body carries that motion into the physics world, so that what it hits
  // feels the car's speed and its wheels turn with it.
  NavMeshAgent* agent = nm.get();
  RigidBody* rb = body_.get();
  if (agent && rb && !rb->isKinematic) rb->setVelocity(agent->velocity());
}

}  // namespace hc
