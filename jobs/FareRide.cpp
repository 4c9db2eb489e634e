/*
 * Carries a fare from first touch to payment for whichever job car calls it. The speed sampled
 * before the physics step judges the pick-up, and the zone contacts are tracked so that one visit
 * gives one drop-off. While riding, the fare is an inactive child of the car, which is also what
 * keeps collided from picking them up twice.
 */
#include "jobs/FareRide.h"

#include "economy/contract/Cash.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ContactSide.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widgets.h"

namespace hc::jobs {

void showGuide(const Handle<Text>& guide, std::string_view words) {
  Text* t = guide.get();
  if (!t) return;
  if (t->text != words) t->text = std::string(words);
  // Tested apart from the words, so a guide that was hidden comes back even when its text is
  // unchanged.
  if (!t->object().activeSelf()) t->object().setActive(true);
}

void FareRide::sample(const Component& car) { approach_.sample(car.object().get<RigidBody>()); }

void FareRide::collided(Component& car, const FareJob& job, const FareSeat& seat, const Contact& c) {
  // A fare already aboard is out of reach: a car of several solid colliders meets them more than once.
  if (Object* p = taggedSide(c, job.fareTag); p && p->activeInHierarchy()) pickUp(car, job, seat, *p);
}

void FareRide::entered(Component& car, const FareJob& job, const FareSeat& seat, const Contact& c) {
  // When a car with two colliders drives in, two contacts arrive, but begins is true only for the
  // first, so the fare is paid once.
  if (Object* zone = taggedSide(c, job.zoneTag); zone && zones_.begins(*zone)) dropOff(car, job, seat);
}

void FareRide::left(const FareJob& job, const Contact& c) {
  if (Object* zone = taggedSide(c, job.zoneTag)) zones_.ends(*zone);
}

void FareRide::pickUp(Component& car, const FareJob& job, const FareSeat& seat, Object& p) {
  // The hook runs while the fare is still active and not yet a child of the car.
  if (job.boards) job.boards(car, p);
  // The limit itself passes: with a safe speed of 5, meeting the fare at 5.0 is fine and 5.1
  // brings up the screen.
  if (approach_.at(car.object().get<RigidBody>()) > job.safePickupSpeed)
    if (Object* over = seat.gameover.get()) over->setActive(true);
  if (Animator* a = seat.strip.get()) a->Play("SeatedAmb");
  showGuide(seat.guide, job.aboardGuide);
  // The seat is passed as a bundle of references, so this writes the car's own field, where
  // dropOff finds the fare later.
  seat.fare = p.handle();
  p.transform().setParent(&car.object());
  p.setActive(false);
}

void FareRide::dropOff(Component& car, const FareJob& job, const FareSeat& seat) {
  if (Object* p = seat.fare.get()) {
    if (Animator* a = seat.strip.get()) a->Play("Earned");
    showGuide(seat.guide, seat.pickUpGuide);
    addCash(car.settings(), job.fare);
    car.log().info("Earned");
    // Detached before being placed, so the fare no longer moves with the car.
    p->transform().setParent(nullptr);
    if (Object* exit = seat.exit.get()) p->transform().setPosition(exit->transform().position());
    p->setActive(true);
    if (auto* agent = p->get<NavMeshAgent>()) agent->setEnabled(false);
    if (job.setDown) job.setDown(*p);
    // The identity rotation, w first, clears any tilt the fare took on as the car's child.
    p->transform().setRotation(glm::quat(1, 0, 0, 0));
  }
  job.afterDropOff(car);
}

}  // namespace hc::jobs
