#include "ads/AdsModule.h"

#include "ads/AdsManager.h"
#include "ads/CallAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerAdsComponents(ComponentRegistry& r) {
  r.add<AdsManager>("AdsManager");
  r.add<CallAds>("CallAds");
  StaticsRegistry::instance().add<AdsManagerStatics>("AdsManager._instance", &AdsManagerStatics::_instance);
}

}  // namespace hc
