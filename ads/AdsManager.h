#pragma once
// The ad manager: one per scene that shows adverts. It initialises the mobile advertising SDK and the
// engine's advertising service, keeps a banner, an interstitial and the SDK's rewarded video requested,
// and shows and hides them. Other folders reach the scene's manager through its contract
// (ads/contract/AdsManagerInstance.h, the static AdsManager._instance):
//
//   if (AdsManagerApi* ads = adsManager(engine)) ads->ShowInterstitial();
//
// Initialisation runs twice per manager, on creation (awake) and on first activation (start), so every
// request is made twice and every handler on the SDK's shared rewarded video is attached twice.
//
// Only the engine service's rewarded video pays: watched to the end it stores "rewardvdo" = 1 and adds 100
// to "CashInHand" (never to "TotalCash"); failed, or not ready when asked, it stores "rewardvdo" = 2.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/contract/AdsManagerInstance.h"
#include "platform/adsdk/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class Engine;
class Settings;

class AdsManager : public AdsManagerApi {
 public:
  // Designer-set identifiers.
  std::string PalvoAppID;
  std::string BannerIDAndroid;
  std::string IntestetialIDAndroid;
  std::string RewardedvideoIDAndroid;
  std::string OstraID;
  bool AutoloadBanner = false;
  bool PalvoTestAds = false;  // use the SDK's published test identifiers instead of the four above
  bool OstraTestAds = false;  // initialise the engine's advertising service in test mode

  static constexpr int kRewardCash = 100;
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  void awake() override;
  void start() override;
  void onDestroy() override;

  void ShowBanner() override;
  void Showbanner() { ShowBanner(); }
  void loadbanner();
  void HideBanner() override;
  void requestads();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void RequestOstraAds();
  void ShowInterstitial() override;
  void ShowRewardBasedVideo() override;
  void ShowostraAds() override;
  void ShowOstraRewardedvideo() override;

  // The engine service's verdict on a rewarded video. It reaches the stored settings alone, not the
  // manager: the video may end after the scene that asked for it has gone, and the reward still counts.
  static void HandleShowResult(Settings& settings, adsdk::ShowResult result);

  // SDK event handlers: each writes its log line and nothing else.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded(const adsdk::Reward& reward);
  void HandleRewardBasedVideoLeftApplication();

  // The scene's manager (the one that initialised last), or null.
  static AdsManager* instance(Engine& engine);

  // Working state, readable for tests and tools.
  adsdk::BannerView currentBanner() const { return bannerView; }
  adsdk::InterstitialAd currentInterstitial() const { return interstitial; }

  static void describe(TypeBuilder<AdsManager>& t);

 private:
  void Initialise();
  adsdk::AdRequest CreateAdRequest() const;

  adsdk::BannerView bannerView;
  adsdk::InterstitialAd interstitial;
  adsdk::RewardBasedVideoAd rewardBasedVideo;
  // Attachments to the SDK's shared rewarded video, released with the manager so they do not pile up
  // from scene to scene.
  std::vector<std::array<uint64_t, 7>> rewardedHandlers_;
};

}  // namespace hc
