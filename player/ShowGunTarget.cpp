#include "player/ShowGunTarget.h"

#include "platform/core/Object.h"
#include "population/Ped.h"

namespace hc {

void ShowGunTarget::describe(TypeBuilder<ShowGunTarget>& t) {
  t.field("pointer", &ShowGunTarget::pointer);
  t.op("ShowTargetPointer", &ShowGunTarget::ShowTargetPointer);
}

void ShowGunTarget::update() {
  if (Object* p = pointer.get()) p->setActive(false);
}

void ShowGunTarget::ShowTargetPointer() {
  Ped* ped = object().get<Ped>();
  if (!ped || ped->life <= 0.0f) return;
  if (Object* p = pointer.get()) p->setActive(true);
}

}  // namespace hc
