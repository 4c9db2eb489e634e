#include "platform/navigation/NavigationModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerNavigationComponents(ComponentRegistry& /*r*/) {}

void installNavigation(Engine& /*engine*/) {}

}  // namespace hc
