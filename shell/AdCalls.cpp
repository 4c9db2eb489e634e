/*
 * Passes the shell's advert requests on to the shared ad manager; without a manager they do
 * nothing.
 */
#include "shell/AdCalls.h"

#include "ads/contract/AdsManagerInstance.h"

namespace hc {

void showInterstitial(Engine& engine) {
  if (AdsManagerApi* ads = adsManager(engine)) ads->ShowInterstitial();
}

void showRewardedVideo(Engine& engine) {
  if (AdsManagerApi* ads = adsManager(engine)) ads->ShowOstraRewardedvideo();
}

}  // namespace hc
