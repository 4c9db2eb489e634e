/*
 * Picks one target per frame, a tagged patient before the hospital, then aims the arrow and moves
 * the tall pointer to it. Meshes are touched just when the outcome changes.
 */
#include "jobs/PatientArrowPointer.h"

#include "jobs/Ambulance.h"
#include "jobs/JobTags.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

namespace {
// Starts at the object itself and climbs through its parents; null when no ambulance is found up
// to the root.
Ambulance* ambulanceAbove(Object& o) {
  for (Object* at = &o; at; at = at->transform().parent())
    if (Ambulance* a = at->get<Ambulance>()) return a;
  return nullptr;
}
}  // namespace

void PatientArrowPointer::describe(TypeBuilder<PatientArrowPointer>& t) {
  t.field("ppointerTall", &PatientArrowPointer::ppointerTall);
}

void PatientArrowPointer::lateUpdate() {
  Object* target = scene().findWithTag(jobs::kPatientTag);
  if (!target) {
    Ambulance* amb = ambulanceAbove(object());
    if (amb && amb->patient) target = scene().findWithTag(jobs::kHospitalTag);
  }
  Object* tall = ppointerTall.get();
  if (target) {
    const glm::vec3 at = target->transform().position();
    transform().lookAt(at, {0, 1, 0});
    if (tall) tall->transform().setPosition(at);
  }
  // The initial -1 equals neither 0 nor 1, so the first frame sets the meshes. A newly assigned
  // tall pointer also needs setting, even if visibility is unchanged.
  if (const int on = target != nullptr; on != shown_ || !(ppointerTall == shownTall_)) {
    jobs::showMeshes(object(), on);
    if (tall) jobs::showMeshes(*tall, on);
    shown_ = on;
    shownTall_ = ppointerTall;
  }
}

}  // namespace hc
