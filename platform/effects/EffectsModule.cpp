#include "platform/effects/EffectsModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerEffectsComponents(ComponentRegistry& /*r*/) {}

}  // namespace hc
