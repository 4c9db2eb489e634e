/*
 * Turns trigger contacts into walking. onTriggerStay writes taxiDet and taxi while a car touches
 * the volume, and update reads them to steer the agent and choose the clip. No exit handler resets
 * them, so the last contact's verdict stands.
 */
#include "jobs/Passanger.h"

#include <string>

#include "jobs/JobTags.h"
#include "jobs/Taxi.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ContactSide.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {
const std::string kWalk = "walk";
const std::string kIdle = "idle";
}  // namespace

void Passanger::describe(TypeBuilder<Passanger>& t) {
  t.field("taxiDet", &Passanger::taxiDet).field("taxi", &Passanger::taxi);
}

void Passanger::onTriggerStay(const Contact& c) {
  Object* car = sideWith<Taxi>(c, "Car");
  if (!car) return;
  const RigidBody* rb = car->get<RigidBody>();
  // A car without a rigid body counts as standing still, so it can be walked up to.
  const float speed = rb ? rb->speed() : 0.0f;
  if (speed < kWalkUpSpeed) {
    taxiDet = true;
    taxi = car->handle();
  } else {
    // The handle stays set; update ignores it while the flag is false.
    taxiDet = false;
  }
}

void Passanger::update() {
  auto* agent = object().get<NavMeshAgent>();
  auto* clips = object().get<ClipPlayer>();
  const bool canWalk = agent && agent->isActiveAndEnabled();
  Object* to = taxiDet ? taxi.get() : nullptr;
  if (canWalk) agent->setDestination(to ? to->transform().position() : transform().position());
  // A passenger set down (agent off) stands, rather than walking on the spot after the taxi.
  if (clips) clips->Play(to && canWalk ? kWalk : kIdle);
}

}  // namespace hc
