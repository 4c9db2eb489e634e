/*
 * Start gathers the objects tagged "Road" and sends the agent to one of them. Each update then
 * checks whether the car is close enough, and an arrival draws the next point through driveTo. The
 * distance is worked out again only when the car, the road point or the chosen index has changed.
 */
#include "population/CarAI.h"

#include <glm/geometric.hpp>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"

namespace hc {

void CarAI::describe(TypeBuilder<CarAI>& t) {
  t.field("nm", &CarAI::nm)
      .field("targets", &CarAI::targets)
      .field("reached", &CarAI::reached)
      .field("currentTarget", &CarAI::currentTarget);
}

void CarAI::start() {
  // The list is rebuilt from the scene, so entries set beforehand are dropped.
  targets.clear();
  for (Object* o : scene().findAllWithTag("Road")) targets.push_back(o->handle());
  auto* agent = object().get<NavMeshAgent>();
  nm = agent ? agent->handleAs<NavMeshAgent>() : Handle<NavMeshAgent>();
  if (!targets.empty()) driveTo(random().range(0, static_cast<int>(targets.size())));
  reached = false;
}

// The index must lie inside targets, as it is not checked here. With no agent or road object, only
// currentTarget changes.
void CarAI::driveTo(int index) {
  currentTarget = index;
  Object* road = targets[static_cast<size_t>(index)].get();
  if (NavMeshAgent* agent = nm.get(); agent && road) agent->setDestination(road->transform().position());
}

void CarAI::update() {
  if (targets.empty()) return;
  if (currentTarget < 0 || currentTarget >= static_cast<int>(targets.size())) currentTarget = 0;
  if (Object* road = targets[static_cast<size_t>(currentTarget)].get()) {
    const uint64_t car = transform().version(), at = road->transform().version();
    // The stored versions belong to the last measurement that was too far; if all three values
    // match, the answer would be the same.
    if (farFrom_ != currentTarget || car != carVersion_ || at != roadVersion_) {
      if (glm::distance(transform().position(), road->transform().position()) < kReachDistance) {
        reached = true;
        // No index equals -1, so the next update measures afresh, even if the draw below returns
        // the same point.
        farFrom_ = -1;
      } else {
        farFrom_ = currentTarget;
        carVersion_ = car;
        roadVersion_ = at;
      }
    }
  }
  if (reached) {
    reached = false;
    driveTo(random().range(0, static_cast<int>(targets.size())));
  }
}

}  // namespace hc
