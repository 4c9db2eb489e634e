/*
 * Schedules its own object's destruction on waking, half a second ahead.
 */
#include "player/Blood.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void Blood::awake() { scene().destroy(object(), kLifetime); }

}  // namespace hc
