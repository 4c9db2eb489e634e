/*
 * Keeps simulated adverts by id and plays out their loads and shows through AdSimulation, which
 * supplies the delay, the fill answer, the banner presenter and the full-screen presentation. A
 * load is recorded, then waits for a delayed callback that settles the loaded flag and fires
 * events; a show spends that flag before handing callbacks to the simulation. Banners and
 * interstitials live in shared records, so a late callback can tell whether its advert still
 * exists, while the rewarded video is one permanent member. Calls with an unknown id do nothing.
 */
#include "platform/adsdk/MobileAds.h"

#include "platform/adsdk/AdSimulation.h"

namespace hc::adsdk {

MobileAds::MobileAds(AdSimulation& sim) : sim_(sim) {}

MobileAds::~MobileAds() = default;

void MobileAds::initialize(const std::string& appId) {
  appId_ = appId;
  ++initializeCount_;
}

void MobileAds::record(Kind kind, uint64_t id, const std::string& unit, const AdRequest& request) {
  // The oldest record goes first: a 65th load pushes out the first one.
  loads_.push_back({kind, id, unit, request});
  while (loads_.size() > kMaxLoadRecords) loads_.pop_front();
}

// Loads in progress are not cancelled, since loadGen stays as it is; one that completes later can
// set the flag again.
void MobileAds::expireLoaded() {
  for (auto& [id, ad] : interstitials_) ad->loaded = false;
  rewarded_.loaded = false;
}

// ---------------------------------------------------------------- banners

BannerView MobileAds::createBanner(const std::string& adUnit, AdSize size, AdPosition position) {
  auto ad = std::make_shared<AdRecord>();
  // Both advert kinds draw from this counter, which starts at 2 because 1 names the rewarded
  // video.
  ad->id = nextId_++;
  ad->adUnit = adUnit;
  ad->size = size;
  ad->position = position;
  banners_[ad->id] = ad;
  return BannerView{ad->id};
}

AdViewEvents* MobileAds::events(BannerView b) {
  auto it = banners_.find(b.id);
  return it == banners_.end() ? nullptr : &it->second->events;
}

void MobileAds::load(BannerView b, const AdRequest& request) {
  auto it = banners_.find(b.id);
  if (it == banners_.end()) return;
  record(Kind::Banner, b.id, it->second->adUnit, request);
  startLoad(it->second, Kind::Banner, request);
}

void MobileAds::destroy(BannerView b) {
  auto it = banners_.find(b.id);
  if (it == banners_.end()) return;
  // This copy keeps the record alive after the erase drops the map's reference.
  std::shared_ptr<AdRecord> ad = it->second;
  banners_.erase(it);
  ad->destroyed = true;
  if (ad->onScreen) sim_.presenter().hideBanner(ad->id);
  ad->onScreen = false;
}

std::optional<MobileAds::BannerInfo> MobileAds::banner(BannerView b) const {
  auto it = banners_.find(b.id);
  if (it == banners_.end()) return std::nullopt;
  const AdRecord& ad = *it->second;
  return BannerInfo{ad.adUnit, ad.size, ad.position, ad.loaded};
}

bool MobileAds::bannerOnScreen() const {
  for (const auto& [id, ad] : banners_)
    if (ad->onScreen) return true;
  return false;
}

void MobileAds::startLoad(const std::shared_ptr<AdRecord>& ad, Kind kind, const AdRequest&) {
  // Two loads in quick succession get generations 1 and 2; the first callback then finds 2, not 1,
  // and returns, so only the second fires events.
  const uint64_t gen = ++ad->loadGen;
  ad->loading = true;
  // A banner keeps showing its last advert while the next one loads; an interstitial is spent by then.
  if (kind == Kind::Interstitial) ad->loaded = false;
  std::weak_ptr<AdRecord> weak = ad;
  sim_.after(sim_.loadDelay(), [this, weak, gen, kind] {
    std::shared_ptr<AdRecord> ad = weak.lock();
    if (!ad || ad->destroyed || ad->loadGen != gen) return;  // destroyed or reloaded since
    ad->loading = false;
    // Fill is asked on completion, not when the load was requested. A failed reload leaves a
    // banner's earlier advert on screen.
    if (!sim_.fill()) {
      ad->events.failedToLoad.fire(settings_.noFillMessage);
      return;
    }
    // State is settled before the event, so a loaded handler can show an interstitial at once.
    ad->loaded = true;
    if (kind == Kind::Banner) completeBannerLoad(ad);
    ad->events.loaded.fire();
  });
}

void MobileAds::completeBannerLoad(const std::shared_ptr<AdRecord>& ad) {
  ad->onScreen = true;
  std::weak_ptr<AdRecord> weak = ad;
  // A tap on the banner opens the advertiser's page outside the game; the player comes back to it.
  sim_.presenter().showBanner(BannerSpec{ad->id, ad->adUnit, ad->size, ad->position}, [weak] {
    std::shared_ptr<AdRecord> ad = weak.lock();
    if (!ad || ad->destroyed) return;
    // The locked pointer holds the record through all three events, even if a handler destroys the
    // banner midway.
    ad->events.opening.fire();
    ad->events.leftApplication.fire();
    ad->events.closed.fire();
  });
}

// ---------------------------------------------------------------- interstitials

InterstitialAd MobileAds::createInterstitial(const std::string& adUnit) {
  auto ad = std::make_shared<AdRecord>();
  ad->id = nextId_++;
  ad->adUnit = adUnit;
  interstitials_[ad->id] = ad;
  return InterstitialAd{ad->id};
}

AdViewEvents* MobileAds::events(InterstitialAd i) {
  auto it = interstitials_.find(i.id);
  return it == interstitials_.end() ? nullptr : &it->second->events;
}

void MobileAds::load(InterstitialAd i, const AdRequest& request) {
  auto it = interstitials_.find(i.id);
  if (it == interstitials_.end()) return;
  record(Kind::Interstitial, i.id, it->second->adUnit, request);
  startLoad(it->second, Kind::Interstitial, request);
}

bool MobileAds::isLoaded(InterstitialAd i) const {
  auto it = interstitials_.find(i.id);
  return it != interstitials_.end() && it->second->loaded;
}

void MobileAds::show(InterstitialAd i) {
  auto it = interstitials_.find(i.id);
  // A refusal because the screen is busy keeps the advert loaded, so show can be tried again.
  if (it == interstitials_.end() || !it->second->loaded || sim_.fullScreenBusy()) return;
  // The presentation keeps the advert alive: destroying it now (as a fresh request does) leaves the
  // player looking at it until they close it, and its events still arrive.
  std::shared_ptr<AdRecord> ad = it->second;
  // Cleared before opening fires, so a handler that calls show again is turned away.
  ad->loaded = false;
  ad->events.opening.fire();
  FullScreenSpec spec{FullScreenSpec::Kind::Interstitial, ad->adUnit, true, ShowResult::Finished};
  sim_.presentFullScreen(
      spec, {}, [ad] { ad->events.leftApplication.fire(); }, [ad](ShowResult) { ad->events.closed.fire(); });
}

void MobileAds::destroy(InterstitialAd i) {
  auto it = interstitials_.find(i.id);
  if (it == interstitials_.end()) return;
  // The flag stops a pending load whose record is still held by a presentation.
  it->second->destroyed = true;
  interstitials_.erase(it);
}

// ---------------------------------------------------------------- the shared rewarded video

RewardBasedVideoEvents* MobileAds::events(RewardBasedVideoAd v) {
  return v.id == kRewardedId ? &rewarded_.events : nullptr;
}

void MobileAds::load(RewardBasedVideoAd v, const AdRequest& request, const std::string& adUnit) {
  if (v.id != kRewardedId) return;
  record(Kind::RewardedVideo, v.id, adUnit, request);
  // Stored before the loading check: loading A and then B within the delay gives two records, one
  // completion and unit B. A video already fetched stays showable meanwhile.
  rewarded_.adUnit = adUnit;
  rewarded_.request = request;
  if (rewarded_.loading) return;
  rewarded_.loading = true;
  sim_.after(sim_.loadDelay(), [this] { completeRewardedLoad(); });
}

void MobileAds::completeRewardedLoad() {
  // Cleared before any event, so a failedToLoad handler can load again; otherwise that call would
  // return early.
  rewarded_.loading = false;
  if (!sim_.fill()) {
    rewarded_.events.failedToLoad.fire(settings_.noFillMessage);
    return;
  }
  rewarded_.loaded = true;
  rewarded_.events.loaded.fire();
}

bool MobileAds::isLoaded(RewardBasedVideoAd v) const { return v.id == kRewardedId && rewarded_.loaded; }

void MobileAds::show(RewardBasedVideoAd v) {
  if (!isLoaded(v) || sim_.fullScreenBusy()) return;
  rewarded_.loaded = false;
  rewarded_.events.opening.fire();
  // The outcome is chosen before the presentation starts.
  FullScreenSpec spec{FullScreenSpec::Kind::RewardedVideo, rewarded_.adUnit, true, sim_.rewardedOutcome()};
  sim_.presentFullScreen(
      spec, [this] { rewarded_.events.started.fire(); }, [this] { rewarded_.events.leftApplication.fire(); },
      [this](ShowResult r) {
        // The reward comes before closed; a skipped or failed video fires closed alone.
        if (r == ShowResult::Finished) rewarded_.events.rewarded.fire(settings_.reward);
        rewarded_.events.closed.fire();
      });
}

}  // namespace hc::adsdk
