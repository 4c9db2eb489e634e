/*
 * Steers a patient by what the trigger volume last reported. Contacts set or clear ambDet and amb
 * together, and update turns them into an agent destination and a clip. Without a contact neither
 * changes, so a walk once begun goes on.
 */
#include "jobs/Patient.h"

#include <string>

#include "jobs/Ambulance.h"
#include "jobs/JobTags.h"
#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ContactSide.h"
#include "platform/physics/RigidBody.h"

namespace hc {

namespace {
const std::string kWalk = "Walk";
const std::string kIdle = "Idle";
}  // namespace

void Patient::describe(TypeBuilder<Patient>& t) { t.field("ambDet", &Patient::ambDet).field("amb", &Patient::amb); }

void Patient::onTriggerStay(const Contact& c) {
  Object* car = sideWith<Ambulance>(c, "Car");
  if (!car) return;
  const RigidBody* rb = car->get<RigidBody>();
  // The limit itself is too fast: 1.9 sets the target, 2.0 clears it.
  if ((rb ? rb->speed() : 0.0f) < kWalkUpSpeed) {
    ambDet = true;
    amb = car->handle();
  } else {
    ambDet = false;
    amb = {};
  }
}

void Patient::update() {
  auto* agent = object().get<NavMeshAgent>();
  auto* anim = object().get<Animator>();
  const bool canWalk = agent && agent->isActiveAndEnabled();
  Object* to = ambDet ? amb.get() : nullptr;
  // Its own position as destination halts the agent, which would otherwise finish its old path.
  if (canWalk) agent->setDestination(to ? to->transform().position() : transform().position());
  // A patient set down (agent off) stands, rather than walking on the spot after the ambulance.
  if (anim) anim->Play(to && canWalk ? kWalk : kIdle);
}

}  // namespace hc
