#include "platform/adsdk/AdSdkModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void installAdSdk(Engine& /*engine*/) {}

}  // namespace hc
