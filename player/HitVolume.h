#pragma once
// What the three melee weapons share: a hit volume (a trigger tagged "Punch" on the fist or the blade)
// that is live only for the striking part of a swing. The swing's animation events switch it.
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace hc::hitvolume {

inline void set(const ObjectHandle& volume, bool on) {
  if (Object* v = volume.get()) v->setActive(on);
}

// Every weapon writes the same line when its strike begins.
inline void strike(Component& weapon, const ObjectHandle& volume) {
  weapon.log().info("Punch");
  set(volume, true);
}

}  // namespace hc::hitvolume
