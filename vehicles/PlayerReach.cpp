/*
 * Hands trigger contacts to the MoxEnterExitCamera on the direct parent, and drops them when that
 * component is absent, inactive or disabled.
 */
#include "vehicles/PlayerReach.h"

#include "platform/core/Object.h"
#include "vehicles/MoxEnterExitCamera.h"

namespace hc {

MoxEnterExitCamera* PlayerReach::owner() const {
  Object* p = transform().parent();
  return p ? p->get<MoxEnterExitCamera>() : nullptr;
}

void PlayerReach::onTriggerStay(const Contact& c) {
  if (MoxEnterExitCamera* m = owner(); m && m->isActiveAndEnabled()) m->onTriggerStay(c);
}

void PlayerReach::onTriggerExit(const Contact& c) {
  if (MoxEnterExitCamera* m = owner(); m && m->isActiveAndEnabled()) m->onTriggerExit(c);
}

}  // namespace hc
