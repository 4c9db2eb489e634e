#pragma once
// The mobile advertising SDK, simulated: banner views, interstitials and the one shared rewarded video,
// each with the events a real SDK fires. Adverts are owned here and named by small ids (AdTypes.h), so a
// game component never holds a pointer into the SDK across frames.
//
// A load completes after AdSimulation::loadDelay() real seconds: loaded when the network fills, failed to
// load with "No fill" when it does not. A loaded banner appears by itself (the presenter shows it); an
// interstitial or the rewarded video appears when shown. Destroying an advert that is on screen does not
// take it off a full-screen presentation: the player still closes it, and its events still arrive.
//
//   auto& sdk = *engine.service<adsdk::MobileAds>();
//   adsdk::BannerView b = sdk.createBanner(unit, {250, 50}, adsdk::AdPosition::Top);
//   sdk.events(b)->loaded.attach([] { ... });
//   sdk.load(b, adsdk::AdRequestBuilder().addKeyword("game").build());
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdTypes.h"

namespace hc::adsdk {

class AdSimulation;

// The identifiers the SDK publishes for testing (Android), and the simulated network's answers.
struct MobileAdsSettings {
  std::string testAppId = "ca-app-pub-3940256099942544~3347511713";
  std::string testBannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string testInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  std::string testRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
  Reward reward{"coins", 10.0};  // what a rewarded video watched to the end gives
  std::string noFillMessage = "No fill";
};

class MobileAds {
 public:
  enum class Kind { Banner, Interstitial, RewardedVideo };
  // One load asked of the network, kept for inspection (the last kMaxLoadRecords).
  struct LoadRecord {
    Kind kind;
    uint64_t id;
    std::string adUnit;
    AdRequest request;
  };
  struct BannerInfo {
    std::string adUnit;
    AdSize size;
    AdPosition position;
    bool loaded;
  };
  static constexpr size_t kMaxLoadRecords = 64;

  explicit MobileAds(AdSimulation& sim);
  ~MobileAds();

  MobileAdsSettings& settings() { return settings_; }

  // --- the SDK
  void initialize(const std::string& appId);
  // iOS only: whether the app pauses while an advert covers it. Kept, without effect here.
  void setiOSAppPauseOnBackground(bool on) { iosPause_ = on; }

  BannerView createBanner(const std::string& adUnit, AdSize size, AdPosition position);
  AdViewEvents* events(BannerView b);  // null once destroyed
  void load(BannerView b, const AdRequest& request);
  void destroy(BannerView b);  // harmless on a destroyed or empty view

  InterstitialAd createInterstitial(const std::string& adUnit);
  AdViewEvents* events(InterstitialAd i);
  void load(InterstitialAd i, const AdRequest& request);
  bool isLoaded(InterstitialAd i) const;
  void show(InterstitialAd i);  // nothing unless loaded; a shown interstitial is spent
  void destroy(InterstitialAd i);

  RewardBasedVideoAd rewardBasedVideo() const { return RewardBasedVideoAd{kRewardedId}; }
  RewardBasedVideoEvents* events(RewardBasedVideoAd v);
  // A load while one is in progress does not start a second one; the latest unit and request are used.
  void load(RewardBasedVideoAd v, const AdRequest& request, const std::string& adUnit);
  bool isLoaded(RewardBasedVideoAd v) const;
  void show(RewardBasedVideoAd v);  // nothing unless loaded; spent until loaded again

  // The network went dry: fetched interstitials and the rewarded video are gone, without an event.
  void expireLoaded();

  // --- inspection (tests, console)
  const std::string& appId() const { return appId_; }
  int initializeCount() const { return initializeCount_; }
  bool iOSAppPauseOnBackground() const { return iosPause_; }
  std::optional<BannerInfo> banner(BannerView b) const;
  size_t bannerCount() const { return banners_.size(); }
  bool bannerOnScreen() const;  // a banner has loaded and stands on screen
  size_t interstitialCount() const { return interstitials_.size(); }
  const std::deque<LoadRecord>& loads() const { return loads_; }

 private:
  static constexpr uint64_t kRewardedId = 1;
  struct AdRecord {
    bool destroyed = false;
    uint64_t id = 0;
    std::string adUnit;
    AdSize size;
    AdPosition position = AdPosition::Top;
    AdViewEvents events;
    uint64_t loadGen = 0;  // bumps on every load, so an outdated completion is dropped
    bool loading = false;
    bool loaded = false;
    bool onScreen = false;  // banners: handed to the presenter
  };
  struct RewardedRecord {
    RewardBasedVideoEvents events;
    std::string adUnit;
    AdRequest request;
    bool loading = false;
    bool loaded = false;
  };

  void record(Kind kind, uint64_t id, const std::string& unit, const AdRequest& request);
  void startLoad(const std::shared_ptr<AdRecord>& ad, Kind kind, const AdRequest& request);
  void completeBannerLoad(const std::shared_ptr<AdRecord>& ad);
  void completeRewardedLoad();

  AdSimulation& sim_;
  MobileAdsSettings settings_;
  std::string appId_;
  int initializeCount_ = 0;
  bool iosPause_ = false;
  uint64_t nextId_ = kRewardedId + 1;
  std::map<uint64_t, std::shared_ptr<AdRecord>> banners_;
  std::map<uint64_t, std::shared_ptr<AdRecord>> interstitials_;
  RewardedRecord rewarded_;
  std::deque<LoadRecord> loads_;
};

}  // namespace hc::adsdk
