#include "ads/AdsModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerAdsComponents(ComponentRegistry& /*r*/) {}

}  // namespace hc
