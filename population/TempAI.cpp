/*
 * Schedules its own object's destruction on starting, kLifetime seconds ahead.
 */
#include "population/TempAI.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void TempAI::describe(TypeBuilder<TempAI>&) {}

void TempAI::start() { scene().destroy(object(), kLifetime); }

}  // namespace hc
