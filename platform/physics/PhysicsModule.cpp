#include "platform/physics/PhysicsModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerPhysicsComponents(ComponentRegistry& /*r*/) {}

void installPhysics(Engine& /*engine*/) {}

}  // namespace hc
