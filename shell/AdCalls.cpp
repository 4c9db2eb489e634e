#include "shell/AdCalls.h"

#include "ads/AdsManager.h"

namespace hc {

void showInterstitial(Engine& engine) {
  if (AdsManager* ads = AdsManager::instance(engine)) ads->ShowInterstitial();
}

void showRewardedVideo(Engine& engine) {
  if (AdsManager* ads = AdsManager::instance(engine)) ads->ShowOstraRewardedvideo();
}

}  // namespace hc
