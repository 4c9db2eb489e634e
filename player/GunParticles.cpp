/*
 * Books the flash's delayed removal as it wakes, so its spawner keeps no timer.
 */
#include "player/GunParticles.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void GunParticles::awake() { scene().destroy(object(), kLifetime); }

}  // namespace hc
