/*
 * Fits the ambulance to the shared fare ride: its physics steps and contacts go to ride_, along
 * with one constant job row and a seat of references into this car's fields. StartMission asks the
 * hospital for a patient, and after a drop-off the row's hook calls delay, which waits and then
 * asks for another.
 */
#include "jobs/Ambulance.h"

#include "jobs/Hospital.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void Ambulance::describe(TypeBuilder<Ambulance>& t) {
  t.field("hos", &Ambulance::hos).field("patient", &Ambulance::patient);
  t.field("patientExitPos", &Ambulance::patientExitPos).field("hosAnim", &Ambulance::hosAnim);
  t.field("gameoverCanvas", &Ambulance::gameoverCanvas).field("guide", &Ambulance::guide);
  t.op("StartMission", &Ambulance::StartMission).op("delay", &Ambulance::delay);
}

void Ambulance::start() { findHospital(); }

void Ambulance::findHospital() {
  Object* h = scene().findWithTag("Hospital");
  Hospital* hospital = h ? h->get<Hospital>() : nullptr;
  // If no object has the tag, or the tagged one carries no Hospital, the handle is emptied and
  // later requests for patients do nothing.
  hos = hospital ? hospital->handleAs<Hospital>() : Handle<Hospital>();
}

void Ambulance::StartMission() {
  // A get-in can come before this car's first frame (a scene that puts the player straight in).
  if (!started()) findHospital();
  jobs::showGuide(guide, kPickUpGuide);
  if (Hospital* h = hos.get()) h->GeneratePatients();
}

void Ambulance::delay() { startRoutine(nextPatientLater()); }

Routine Ambulance::nextPatientLater() {
  co_await wait(kNextPatientDelay);
  // The handle is resolved after the wait, not before it, because the hospital may be gone by the
  // time the two seconds are over.
  if (Hospital* h = hos.get()) h->GeneratePatients();
}

namespace {

// The ambulance has no steps of its own in the ride: every drop-off calls the next patient.
void nextPatient(Component& car) { static_cast<Ambulance&>(car).delay(); }

// Only this class passes this row to a ride, and always with itself as the car, so the cast to
// Ambulance in nextPatient holds.
const jobs::FareJob kAmbulanceJob{.fareTag = "Patient",
                                  .zoneTag = "Hospital",
                                  .fare = Ambulance::kFare,
                                  .safePickupSpeed = Ambulance::kSafePickupSpeed,
                                  .boards = nullptr,
                                  .setDown = nullptr,
                                  .afterDropOff = nextPatient,
                                  .aboardGuide = Ambulance::kAboardGuide};

}  // namespace

void Ambulance::fixedUpdate() { ride_.sample(*this); }

void Ambulance::onCollisionEnter(const Contact& c) { ride_.collided(*this, kAmbulanceJob, seat(), c); }

void Ambulance::onTriggerEnter(const Contact& c) { ride_.entered(*this, kAmbulanceJob, seat(), c); }

void Ambulance::onTriggerExit(const Contact& c) { ride_.left(kAmbulanceJob, c); }

}  // namespace hc
