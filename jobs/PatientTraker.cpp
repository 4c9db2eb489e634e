#include "jobs/PatientTraker.h"

#include "jobs/JobTags.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace hc {

void PatientTraker::describe(TypeBuilder<PatientTraker>& t) { t.field("p", &PatientTraker::p); }

void PatientTraker::lateUpdate() {
  if (Object* now = scene().findWithTag(jobs::kPatientTag)) p = now->handle();
  // The picture may hang on a child, over the patient's head.
  auto* sprite = object().getInChildren<SpriteRenderer>();
  Object* target = p.get();
  if (sprite) sprite->visible = target != nullptr;
  if (target) transform().setPosition(target->transform().position());
}

}  // namespace hc
