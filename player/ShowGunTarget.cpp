/*
 * Hides the marker on every update and shows it again on request, so it stays visible only while
 * ShowTargetPointer keeps being called.
 */
#include "player/ShowGunTarget.h"

#include "platform/core/Object.h"
#include "population/contract/CharacterLife.h"

namespace hc {

void ShowGunTarget::describe(TypeBuilder<ShowGunTarget>& t) {
  t.field("pointer", &ShowGunTarget::pointer);
  t.op("ShowTargetPointer", &ShowGunTarget::ShowTargetPointer);
}

void ShowGunTarget::update() {
  if (Object* p = pointer.get()) p->setActive(false);
}

void ShowGunTarget::ShowTargetPointer() {
  const CharacterLife* life = object().get<CharacterLife>();
  // An object without a CharacterLife counts as not living and gets no marker.
  if (!life || !life->alive()) return;
  if (Object* p = pointer.get()) p->setActive(true);
}

}  // namespace hc
