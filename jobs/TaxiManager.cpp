/*
 * Supplies the taxi job with passengers and destinations. The taxi asks for a passenger at mission
 * start and after a delay, and for a destination at pickup, so the two calls alternate over a
 * fare.
 */
#include "jobs/TaxiManager.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace hc {

void TaxiManager::describe(TypeBuilder<TaxiManager>& t) {
  t.field("hAnim", &TaxiManager::hAnim).field("pPos", &TaxiManager::pPos).field("pDes", &TaxiManager::pDes);
  t.field("passanger", &TaxiManager::passanger);
  t.op("GeneratePassangers", &TaxiManager::GeneratePassangers).op("GenerateDest", &TaxiManager::GenerateDest);
  t.op("StartAnim", &TaxiManager::StartAnim);
}

void TaxiManager::GeneratePassangers() {
  // The passenger set down last (or still waiting) makes way for the new one.
  if (Object* old = passanger.get()) scene().destroy(*old);
  invoke("StartAnim", kAnnounceDelay);
  if (pPos.empty()) return;
  Object* at = pPos[static_cast<size_t>(random().range(0, static_cast<int>(pPos.size())))].get();
  if (!at) return;
  Object* p = engine().spawn("Passanger", at->transform().position());
  // A failed spawn leaves the handle empty, and the next request then has nothing to destroy.
  passanger = p ? p->handle() : ObjectHandle();
}

void TaxiManager::GenerateDest() {
  if (pDes.empty()) return;
  const int k = random().range(0, static_cast<int>(pDes.size()));
  // Going through the whole list also puts out the previous choice: with four entries and k = 2,
  // entry 2 is lit and 0, 1 and 3 are switched off.
  for (size_t i = 0; i < pDes.size(); ++i)
    if (Object* d = pDes[i].get()) d->setActive(static_cast<int>(i) == k);
}

void TaxiManager::StartAnim() {
  if (Animator* a = hAnim.get()) a->Play("NewPatient");
}

}  // namespace hc
