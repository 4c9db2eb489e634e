/*
 * Registers the ads components and the manager's shared static by name.
 */
#include "ads/AdsModule.h"

#include "ads/AdsManager.h"
#include "ads/CallAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerAdsComponents(ComponentRegistry& r) {
  // Abstract: it has pure virtual methods, so only an implementation can be created.
  r.addAbstract<AdsManagerApi>("AdsManagerApi");
  r.add<AdsManager, AdsManagerApi>("AdsManager");
  r.add<CallAds>("CallAds");
  StaticsRegistry::instance().add<AdsManagerStatics>("AdsManager");
}

}  // namespace hc
