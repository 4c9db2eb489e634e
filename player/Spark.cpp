/*
 * Books the sparks' delayed removal as they wake, so their spawner keeps no timer.
 */
#include "player/Spark.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void Spark::awake() { scene().destroy(object(), kLifetime); }

}  // namespace hc
