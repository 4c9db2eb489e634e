/*
 * Passes each call to the manager current at that moment, looked up afresh so that no pointer is
 * kept across scenes.
 */
#include "ads/CallAds.h"

#include "ads/AdsManager.h"

namespace hc {

void CallAds::describe(TypeBuilder<CallAds>& t) {
  t.op("ShowIntestetial", &CallAds::ShowIntestetial)
      .op("ShowBaner", &CallAds::ShowBaner)
      .op("HideBaner", &CallAds::HideBaner)
      .op("Showostra", &CallAds::Showostra);
}

void CallAds::ShowIntestetial() {
  // This also requests the next interstitial, since ShowInterstitial ends with
  // RequestInterstitial.
  if (AdsManager* m = AdsManager::instance(engine())) m->ShowInterstitial();
}

void CallAds::ShowBaner() {
  if (AdsManager* m = AdsManager::instance(engine())) m->ShowBanner();
}

void CallAds::HideBaner() {
  if (AdsManager* m = AdsManager::instance(engine())) m->HideBanner();
}

void CallAds::Showostra() {
  if (AdsManager* m = AdsManager::instance(engine())) m->ShowostraAds();
}

}  // namespace hc
