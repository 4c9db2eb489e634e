/*
 * Keeps at most one spawned patient of its own: each request destroys the previous one, schedules
 * the announcement and spawns a replacement at a point gathered on start.
 */
#include "jobs/Hospital.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace hc {

void Hospital::describe(TypeBuilder<Hospital>& t) {
  t.field("hAnim", &Hospital::hAnim).field("pPos", &Hospital::pPos).field("patient", &Hospital::patient);
  t.op("GeneratePatients", &Hospital::GeneratePatients).op("StartAnim", &Hospital::StartAnim);
}

void Hospital::start() {
  // Points found here replace whatever the field already held, instead of adding to it.
  pPos.clear();
  for (Object* o : scene().findAllWithTag("PatientPos")) pPos.push_back(o->handle());
}

void Hospital::GeneratePatients() {
  if (Object* old = patient.get()) scene().destroy(*old);
  invoke("StartAnim", kAnnounceDelay);
  if (pPos.empty()) return;
  // The empty check has to come first, since no valid index can be drawn from zero points.
  Object* at = pPos[static_cast<size_t>(random().range(0, static_cast<int>(pPos.size())))].get();
  if (!at) return;
  Object* p = engine().spawn("Patient", at->transform().position());
  patient = p ? p->handle() : ObjectHandle();
}

void Hospital::StartAnim() {
  if (Animator* a = hAnim.get()) a->Play("NewPatient");
}

}  // namespace hc
