#include "jobs/Taxi.h"

#include "economy/contract/Cash.h"
#include "jobs/JobTags.h"
#include "jobs/PickNDrop.h"
#include "jobs/TaxiManager.h"
#include "missions/contract/MissionStatics.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ContactSide.h"
#include "platform/physics/RigidBody.h"

namespace hc {

void Taxi::describe(TypeBuilder<Taxi>& t) {
  t.field("tm", &Taxi::tm).field("passanger", &Taxi::passanger).field("passangerExitPos", &Taxi::passangerExitPos);
  t.field("tmAnim", &Taxi::tmAnim).field("gameoverCanvas", &Taxi::gameoverCanvas);
  t.op("StartMission", &Taxi::StartMission).op("delay", &Taxi::delay);
}

void Taxi::StartMission() {
  if (TaxiManager* m = tm.get()) m->GeneratePassangers();
}

void Taxi::delay() { startRoutine(nextPassengerLater()); }

Routine Taxi::nextPassengerLater() {
  co_await wait(kNextPassengerDelay);
  if (TaxiManager* m = tm.get()) m->GeneratePassangers();
}

void Taxi::fixedUpdate() { approach_.sample(object().get<RigidBody>()); }

void Taxi::onCollisionEnter(const Contact& c) {
  // A fare already aboard is out of reach: a car of several solid colliders meets them more than once.
  if (Object* p = taggedSide(c, "Passenger"); p && p->activeInHierarchy()) pickUp(*p);
}

void Taxi::pickUp(Object& p) {
  log().info(p.name());
  if (approach_.at(object().get<RigidBody>()) > kSafePickupSpeed)
    if (Object* over = gameoverCanvas.get()) over->setActive(true);
  if (TaxiManager* m = tm.get()) m->GenerateDest();
  if (Animator* a = tmAnim.get()) a->Play("SeatedAmb");
  passanger = p.handle();
  p.transform().setParent(&object());
  p.setActive(false);
}

void Taxi::onTriggerEnter(const Contact& c) {
  if (Object* zone = taggedSide(c, "Dest"); zone && zones_.begins(*zone)) dropOff();
}

void Taxi::onTriggerExit(const Contact& c) {
  if (Object* zone = taggedSide(c, "Dest")) zones_.ends(*zone);
}

void Taxi::dropOff() {
  if (Object* p = passanger.get()) {
    if (Animator* a = tmAnim.get()) a->Play("Earned");
    addCash(settings(), kFare);
    log().info("Earned");
    p->transform().setParent(nullptr);
    if (Object* exit = passangerExitPos.get()) p->transform().setPosition(exit->transform().position());
    p->setActive(true);
    if (auto* agent = p->get<NavMeshAgent>()) agent->setEnabled(false);
    if (auto* clips = p->get<ClipPlayer>()) clips->Play("idle");
    p->transform().setRotation(glm::quat(1, 0, 0, 0));
  }
  if (object().get<PickNDrop>())
    engine().statics<MissionsManagerStatics>().targetAchieved += 1.0f;
  else
    delay();
}

}  // namespace hc
