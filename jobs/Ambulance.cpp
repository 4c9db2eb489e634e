#include "jobs/Ambulance.h"

#include "economy/contract/Cash.h"
#include "jobs/Hospital.h"
#include "jobs/JobTags.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ContactSide.h"
#include "platform/physics/RigidBody.h"

namespace hc {

void Ambulance::describe(TypeBuilder<Ambulance>& t) {
  t.field("hos", &Ambulance::hos).field("patient", &Ambulance::patient);
  t.field("patientExitPos", &Ambulance::patientExitPos).field("hosAnim", &Ambulance::hosAnim);
  t.field("gameoverCanvas", &Ambulance::gameoverCanvas);
  t.op("StartMission", &Ambulance::StartMission).op("delay", &Ambulance::delay);
}

void Ambulance::start() { findHospital(); }

void Ambulance::findHospital() {
  Object* h = scene().findWithTag("Hospital");
  Hospital* hospital = h ? h->get<Hospital>() : nullptr;
  hos = hospital ? hospital->handleAs<Hospital>() : Handle<Hospital>();
}

void Ambulance::StartMission() {
  // A get-in can come before this car's first frame (a scene that puts the player straight in).
  if (!started()) findHospital();
  if (Hospital* h = hos.get()) h->GeneratePatients();
}

void Ambulance::delay() { startRoutine(nextPatientLater()); }

Routine Ambulance::nextPatientLater() {
  co_await wait(kNextPatientDelay);
  if (Hospital* h = hos.get()) h->GeneratePatients();
}

void Ambulance::fixedUpdate() { approach_.sample(object().get<RigidBody>()); }

void Ambulance::onCollisionEnter(const Contact& c) {
  // A fare already aboard is out of reach: a car of several solid colliders meets them more than once.
  if (Object* p = taggedSide(c, "Patient"); p && p->activeInHierarchy()) pickUp(*p);
}

void Ambulance::pickUp(Object& p) {
  if (approach_.at(object().get<RigidBody>()) > kSafePickupSpeed)
    if (Object* over = gameoverCanvas.get()) over->setActive(true);
  if (Animator* a = hosAnim.get()) a->Play("SeatedAmb");
  patient = p.handle();
  p.transform().setParent(&object());
  p.setActive(false);
}

void Ambulance::onTriggerEnter(const Contact& c) {
  if (Object* zone = taggedSide(c, "Hospital"); zone && zones_.begins(*zone)) dropOff();
}

void Ambulance::onTriggerExit(const Contact& c) {
  if (Object* zone = taggedSide(c, "Hospital")) zones_.ends(*zone);
}

void Ambulance::dropOff() {
  if (Object* p = patient.get()) {
    if (Animator* a = hosAnim.get()) a->Play("Earned");
    addCash(settings(), kFare);
    log().info("Earned");
    p->transform().setParent(nullptr);
    if (Object* exit = patientExitPos.get()) p->transform().setPosition(exit->transform().position());
    p->setActive(true);
    if (auto* agent = p->get<NavMeshAgent>()) agent->setEnabled(false);
    p->transform().setRotation(glm::quat(1, 0, 0, 0));
  }
  delay();
}

}  // namespace hc
