#pragma once
// The scene's ad manager as other folders call it: the shows and hides a menu or a shop button asks for.
// The ad manager (ads/AdsManager) is the one implementation; it puts itself in the shared static
// "AdsManager._instance" when it initialises.
//
//   if (AdsManagerApi* ads = adsManager(engine)) ads->ShowInterstitial();
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Statics.h"

namespace hc {

class AdsManagerApi : public Component {
 public:
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardBasedVideo() = 0;
  virtual void ShowostraAds() = 0;
  virtual void ShowOstraRewardedvideo() = 0;
};

struct AdsManagerStatics {
  Handle<AdsManagerApi> _instance;

  static void describe(StaticsBuilder<AdsManagerStatics>& s) { s.field("_instance", &AdsManagerStatics::_instance); }
};

// The scene's manager (the one that initialised last), or null.
inline AdsManagerApi* adsManager(Engine& engine) { return engine.statics<AdsManagerStatics>()._instance.get(); }

}  // namespace hc
