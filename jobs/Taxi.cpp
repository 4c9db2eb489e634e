#include "jobs/Taxi.h"

#include "jobs/PickNDrop.h"
#include "jobs/TaxiManager.h"
#include "missions/contract/MissionStatics.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace hc {

void Taxi::describe(TypeBuilder<Taxi>& t) {
  t.field("tm", &Taxi::tm).field("passanger", &Taxi::passanger).field("passangerExitPos", &Taxi::passangerExitPos);
  t.field("tmAnim", &Taxi::tmAnim).field("gameoverCanvas", &Taxi::gameoverCanvas);
  t.field("guide", &Taxi::guide).field("pickUpGuide", &Taxi::pickUpGuide);
  t.op("StartMission", &Taxi::StartMission).op("delay", &Taxi::delay);
}

void Taxi::StartMission() {
  jobs::showGuide(guide, pickUpGuide);
  if (TaxiManager* m = tm.get()) m->GeneratePassangers();
}

void Taxi::delay() { startRoutine(nextPassengerLater()); }

Routine Taxi::nextPassengerLater() {
  co_await wait(kNextPassengerDelay);
  // The dispatcher is looked up after the wait, so one that has gone in the meantime is simply
  // skipped.
  if (TaxiManager* m = tm.get()) m->GeneratePassangers();
}

namespace {

// The taxi's own steps of the ride: it lights a destination as a passenger boards, and the passenger set
// down stands idle; a free ride calls the next passenger, a story mission's ride (PickNDrop) counts a target.
void taxiBoards(Component& car, Object& p) {
  car.log().info(p.name());
  if (TaxiManager* m = static_cast<Taxi&>(car).tm.get()) m->GenerateDest();
}
void passengerSetDown(Object& p) {
  if (auto* clips = p.get<ClipPlayer>()) clips->Play("idle");
}

void nextPassenger(Component& car) { static_cast<Taxi&>(car).delay(); }
void countTarget(Component& car) { car.engine().statics<MissionsManagerStatics>().targetAchieved += 1.0f; }

const jobs::FareJob kTaxiJob{.fareTag = "Passenger",
                             .zoneTag = "Dest",
                             .fare = Taxi::kFare,
                             .safePickupSpeed = Taxi::kSafePickupSpeed,
                             .boards = taxiBoards,
                             .setDown = passengerSetDown,
                             .afterDropOff = nextPassenger,
                             .aboardGuide = Taxi::kAboardGuide};
// A story mission's taxi rides the same, and counts a target where the free ride calls the next passenger.
const jobs::FareJob kPickNDropJob = [] {
  jobs::FareJob j = kTaxiJob;
  j.afterDropOff = countTarget;
  return j;
}();

}  // namespace

const jobs::FareJob& Taxi::job() const { return object().get<PickNDrop>() ? kPickNDropJob : kTaxiJob; }

void Taxi::fixedUpdate() { ride_.sample(*this); }

void Taxi::onCollisionEnter(const Contact& c) { ride_.collided(*this, job(), seat(), c); }

void Taxi::onTriggerEnter(const Contact& c) { ride_.entered(*this, job(), seat(), c); }

void Taxi::onTriggerExit(const Contact& c) { ride_.left(job(), c); }

}  // namespace hc
