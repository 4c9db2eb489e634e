#include "shell/ShellModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerShellComponents(ComponentRegistry& /*r*/) {}

}  // namespace hc
