/*
 * Drives two advertising services for a scene: the mobile SDK for banner, interstitial and
 * rewarded video, and a second one reached through RequestOstraAds. Initialise publishes the
 * manager, sets up the SDK, attaches the rewarded video's handlers and ends in requestads, which
 * starts the first loads. The Show methods then use what has loaded, and the SDK's events come
 * back through forward to handlers that log them. Services are looked up on each call and may be
 * absent, in which case the call does no advertising work. onDestroy undoes the attachments and
 * destroys the banner and the interstitial.
 */
#include "ads/AdsManager.h"

#include <cmath>
#include <cstdio>

#include "platform/adsdk/Advertisement.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"

namespace hc {

namespace {

// A double as the SDK's reward amounts print: up to 15 significant digits, no trailing zeros ("10",
// "2.5", "1E+20").
std::string doubleText(double v) {
  // Handled before the format call, because %G would print "NAN" and "INF" instead of these
  // spellings.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as "0.3". The longest result, such as
  // "-1.23456789012345E-308", has 22 characters and fits the buffer easily.
  std::snprintf(buf, sizeof buf, "%.15G", v);
  return buf;
}

// Handlers hold the manager by handle: one that fires after its scene has gone finds nobody to log.
template <class... A>
auto forward(Handle<AdsManager> h, void (AdsManager::*fn)(A...)) {
  // A is deduced from the handler's own signature, so a handler without parameters gives a lambda
  // without parameters, and one taking const std::string& gives the same. Both captures are
  // copies, so the lambda may outlive the manager.
  return [h, fn](const std::remove_cvref_t<A>&... a) {
    if (AdsManager* m = h.get()) (m->*fn)(a...);
  };
}

}  // namespace

void AdsManager::describe(TypeBuilder<AdsManager>& t) {
  t.field("PalvoAppID", &AdsManager::PalvoAppID)
      .field("BannerIDAndroid", &AdsManager::BannerIDAndroid)
      .field("IntestetialIDAndroid", &AdsManager::IntestetialIDAndroid)
      .field("RewardedvideoIDAndroid", &AdsManager::RewardedvideoIDAndroid)
      .field("OstraID", &AdsManager::OstraID)
      .field("AutoloadBanner", &AdsManager::AutoloadBanner)
      .field("PalvoTestAds", &AdsManager::PalvoTestAds)
      .field("OstraTestAds", &AdsManager::OstraTestAds);
  // requestads passes the string "ShowBanner" to invoke, so keep that string and this name in
  // step. "ShowBanner" and "Showbanner" differ only in case and do the same work.
  t.op("ShowBanner", &AdsManager::ShowBanner)
      .op("Showbanner", &AdsManager::Showbanner)
      .op("loadbanner", &AdsManager::loadbanner)
      .op("HideBanner", &AdsManager::HideBanner)
      .op("requestads", &AdsManager::requestads)
      .op("RequestInterstitial", &AdsManager::RequestInterstitial)
      .op("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo)
      .op("RequestOstraAds", &AdsManager::RequestOstraAds)
      .op("ShowInterstitial", &AdsManager::ShowInterstitial)
      .op("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo)
      .op("ShowostraAds", &AdsManager::ShowostraAds)
      .op("ShowOstraRewardedvideo", &AdsManager::ShowOstraRewardedvideo);
}

// The downcast holds only while AdsManager is the sole implementation of AdsManagerApi; another
// one stored in the static would make it undefined behaviour. A null stays null.
AdsManager* AdsManager::instance(Engine& engine) { return static_cast<AdsManager*>(adsManager(engine)); }

// ---------------------------------------------------------------- initialisation

void AdsManager::awake() { Initialise(); }
// This second pass replaces the interstitial that awake requested and adds a second set of handler
// ids beside the first.
void AdsManager::start() { Initialise(); }

void AdsManager::Initialise() {
  // Published before the SDK lookup, so other code finds the manager even where there is no SDK.
  // In that case requestads is not reached either, and the second service is first initialised by
  // ShowostraAds.
  engine().statics<AdsManagerStatics>()._instance = handleAs<AdsManager>();
  auto* sdk = engine().service<adsdk::MobileAds>();
  if (!sdk) return;
  const std::string& appId = PalvoTestAds ? sdk->settings().testAppId : PalvoAppID;
  sdk->setiOSAppPauseOnBackground(true);
  sdk->initialize(appId);

  // Must be set before requestads, because RequestRewardBasedVideo loads through this handle. The
  // handlers go on first too, so that they are in place when loading starts.
  rewardBasedVideo = sdk->rewardBasedVideo();
  if (adsdk::RewardBasedVideoEvents* ev = sdk->events(rewardBasedVideo)) {
    Handle<AdsManager> self = handleAs<AdsManager>();
    // The position of each id is a contract with onDestroy, which detaches by index: loaded is 0,
    // failedToLoad 1, and so on to leftApplication at 6. Change both lists together.
    rewardedHandlers_.push_back({
        ev->loaded.attach(forward(self, &AdsManager::HandleRewardBasedVideoLoaded)),
        ev->failedToLoad.attach(forward(self, &AdsManager::HandleRewardBasedVideoFailedToLoad)),
        ev->opening.attach(forward(self, &AdsManager::HandleRewardBasedVideoOpened)),
        ev->started.attach(forward(self, &AdsManager::HandleRewardBasedVideoStarted)),
        ev->rewarded.attach(forward(self, &AdsManager::HandleRewardBasedVideoRewarded)),
        ev->closed.attach(forward(self, &AdsManager::HandleRewardBasedVideoClosed)),
        ev->leftApplication.attach(forward(self, &AdsManager::HandleRewardBasedVideoLeftApplication)),
    });
  }
  requestads();
}

void AdsManager::onDestroy() {
  auto* sdk = engine().service<adsdk::MobileAds>();
  if (!sdk) return;
  if (adsdk::RewardBasedVideoEvents* ev = sdk->events(rewardBasedVideo)) {
    // One entry per pass of Initialise that attached handlers, so after awake and start there are
    // two entries and fourteen detaches.
    for (const auto& ids : rewardedHandlers_) {
      ev->loaded.detach(ids[0]);
      ev->failedToLoad.detach(ids[1]);
      ev->opening.detach(ids[2]);
      ev->started.detach(ids[3]);
      ev->rewarded.detach(ids[4]);
      ev->closed.detach(ids[5]);
      ev->leftApplication.detach(ids[6]);
    }
  }
  // Forgetting the ids keeps a repeated call from detaching them again.
  rewardedHandlers_.clear();
  // The scene's adverts go with it: a banner left behind would stay on top of the next scene with nobody
  // able to hide it. An interstitial on screen stays until the player closes it.
  sdk->destroy(bannerView);
  sdk->destroy(interstitial);
}

void AdsManager::requestads() {
  // Reached on each pass of Initialise; ShowBanner destroys the banner it already holds, so
  // repeated calls do not stack banners.
  if (AutoloadBanner) invoke("ShowBanner", 3.0);
  RequestInterstitial();
  RequestRewardBasedVideo();
  RequestOstraAds();
}

// Shared by all three SDK formats, so a change to the targeting here affects banner, interstitial
// and rewarded video alike. The values are fixed and use nothing from the manager.
adsdk::AdRequest AdsManager::CreateAdRequest() const {
  return adsdk::AdRequestBuilder()
      .addTestDevice("SIMULATOR")
      .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
      .addKeyword("game")
      .setGender(adsdk::Gender::Male)
      .setBirthday({1985, 1, 1})
      .tagForChildDirectedTreatment(false)
      .addExtra("color_bg", "9B30FF")
      .build();
}

// ---------------------------------------------------------------- banner

void AdsManager::ShowBanner() {
  auto* sdk = engine().service<adsdk::MobileAds>();
  if (!sdk) return;
  // The test flag is read at each request, so changing it affects the next banner, whereas the app
  // id was chosen in Initialise.
  const std::string& unit = PalvoTestAds ? sdk->settings().testBannerId : BannerIDAndroid;
  // Destroyed before the handle is overwritten; otherwise the old banner would stay up with no
  // handle left to hide it.
  if (bannerView) sdk->destroy(bannerView);
  bannerView = sdk->createBanner(unit, adsdk::AdSize{250, 50}, adsdk::AdPosition::Top);
  // These attachment ids are not kept, unlike the rewarded video's, because each new banner gets
  // its own handlers. They go on before load so that its outcome finds them attached.
  if (adsdk::AdViewEvents* ev = sdk->events(bannerView)) {
    Handle<AdsManager> self = handleAs<AdsManager>();
    ev->loaded.attach(forward(self, &AdsManager::HandleAdLoaded));
    ev->failedToLoad.attach(forward(self, &AdsManager::HandleAdFailedToLoad));
    ev->opening.attach(forward(self, &AdsManager::HandleAdOpened));
    ev->closed.attach(forward(self, &AdsManager::HandleAdClosed));
    ev->leftApplication.attach(forward(self, &AdsManager::HandleAdLeftApplication));
  }
  // No show call: the banner appears by itself once its advert has loaded.
  sdk->load(bannerView, CreateAdRequest());
}

void AdsManager::loadbanner() {
  // Goes to the published manager, not necessarily this one: with two alive, the last to
  // initialise gets the banner.
  if (AdsManager* m = instance(engine())) m->ShowBanner();
}

void AdsManager::HideBanner() {
  // The destroyed view stays held; the next ShowBanner destroys it again, which the SDK ignores.
  if (!bannerView) return;
  // Hiding destroys the view, so showing a banner again means creating and loading a new one.
  if (auto* sdk = engine().service<adsdk::MobileAds>()) sdk->destroy(bannerView);
}

// ---------------------------------------------------------------- interstitial

void AdsManager::RequestInterstitial() {
  auto* sdk = engine().service<adsdk::MobileAds>();
  if (!sdk) return;
  const std::string& unit = PalvoTestAds ? sdk->settings().testInterstitialId : IntestetialIDAndroid;
  // ShowInterstitial comes here straight after show, so this may destroy an advert that is on
  // screen; the code relies on the SDK leaving it up until the player closes it.
  if (interstitial) sdk->destroy(interstitial);
  interstitial = sdk->createInterstitial(unit);
  if (adsdk::AdViewEvents* ev = sdk->events(interstitial)) {
    Handle<AdsManager> self = handleAs<AdsManager>();
    ev->loaded.attach(forward(self, &AdsManager::HandleInterstitialLoaded));
    ev->failedToLoad.attach(forward(self, &AdsManager::HandleInterstitialFailedToLoad));
    ev->opening.attach(forward(self, &AdsManager::HandleInterstitialOpened));
    ev->closed.attach(forward(self, &AdsManager::HandleInterstitialClosed));
    ev->leftApplication.attach(forward(self, &AdsManager::HandleInterstitialLeftApplication));
  }
  sdk->load(interstitial, CreateAdRequest());
}

void AdsManager::ShowInterstitial() {
  auto* sdk = engine().service<adsdk::MobileAds>();
  if (!sdk) return;
  if (sdk->isLoaded(interstitial)) sdk->show(interstitial);
  // Loaded or not, a fresh one is asked for at once, so the next call has one to show.
  RequestInterstitial();
}

// ---------------------------------------------------------------- the SDK's rewarded video

void AdsManager::RequestRewardBasedVideo() {
  auto* sdk = engine().service<adsdk::MobileAds>();
  if (!sdk) return;
  const std::string& unit = PalvoTestAds ? sdk->settings().testRewardedVideoId : RewardedvideoIDAndroid;
  // Nothing is created or destroyed here: the rewarded video is one shared object, and the unit id
  // goes in with each load.
  sdk->load(rewardBasedVideo, CreateAdRequest(), unit);
}

void AdsManager::ShowRewardBasedVideo() {
  auto* sdk = engine().service<adsdk::MobileAds>();
  // A missing SDK takes the "not ready" branch as well. Unlike ShowInterstitial, showing is not
  // followed by a new request.
  if (sdk && sdk->isLoaded(rewardBasedVideo))
    sdk->show(rewardBasedVideo);
  else
    log().info("Reward based video ad is not ready yet");
}

// ---------------------------------------------------------------- the engine's advertising service

void AdsManager::RequestOstraAds() {
  auto* ads = engine().service<adsdk::Advertisement>();
  // The isInitialized check lets requestads and ShowostraAds call this repeatedly without
  // initialising twice.
  if (ads && !ads->isInitialized()) ads->initialize(OstraID, OstraTestAds);
}

void AdsManager::ShowostraAds() {
  log().info("hello");
  auto* ads = engine().service<adsdk::Advertisement>();
  // When not ready, this call shows nothing; it only makes sure initialisation has been asked for,
  // so a later call can succeed.
  if (ads && ads->isReady())
    ads->show();
  else
    RequestOstraAds();
}

void AdsManager::ShowOstraRewardedvideo() {
  auto* ads = engine().service<adsdk::Advertisement>();
  if (ads && ads->isReady(kRewardedPlacement)) {
    // The callback captures the settings and not this, since the manager may be gone when the
    // video ends. The settings must outlive the callback.
    Settings* store = &settings();
    ads->show(kRewardedPlacement, [store](adsdk::ShowResult r) { HandleShowResult(*store, r); });
    log().info("rewardready");
  } else {
    // Also covers a missing service. The value matches a failed video, so a reader of "rewardvdo"
    // handles both cases alike.
    settings().setInt("rewardvdo", 2);
    log().info("rewardnotready");
  }
}

void AdsManager::HandleShowResult(Settings& settings, adsdk::ShowResult result) {
  switch (result) {
    case adsdk::ShowResult::Failed:
      settings.setInt("rewardvdo", 2);
      break;
    // Nothing is stored, so "rewardvdo" keeps its earlier value, possibly a 1 from a previous
    // video.
    case adsdk::ShowResult::Skipped:
      break;
    case adsdk::ShowResult::Finished:
      settings.setInt("rewardvdo", 1);
      // Added to the stored balance: 250 becomes 350. Each Finished result pays once.
      settings.setInt("CashInHand", settings.getInt("CashInHand") + kRewardCash);
      break;
  }
}

// ---------------------------------------------------------------- SDK events

void AdsManager::HandleAdLoaded() { log().info("HandleAdLoaded event received"); }
void AdsManager::HandleAdFailedToLoad(const std::string& message) {
  // The logged name differs from the method's, so search logs for this text.
  log().info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsManager::HandleAdOpened() { log().info("HandleAdOpened event received"); }
void AdsManager::HandleAdClosed() { log().info("HandleAdClosed event received"); }
void AdsManager::HandleAdLeftApplication() { log().info("HandleAdLeftApplication event received"); }

void AdsManager::HandleInterstitialLoaded() { log().info("HandleInterstitialLoaded event received"); }
void AdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
  log().info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdsManager::HandleInterstitialOpened() { log().info("HandleInterstitialOpened event received"); }
// No reload is needed on closing, because ShowInterstitial has already requested the next one.
void AdsManager::HandleInterstitialClosed() { log().info("HandleInterstitialClosed event received"); }
void AdsManager::HandleInterstitialLeftApplication() { log().info("HandleInterstitialLeftApplication event received"); }

void AdsManager::HandleRewardBasedVideoLoaded() { log().info("HandleRewardBasedVideoLoaded event received"); }
void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  log().info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdsManager::HandleRewardBasedVideoOpened() { log().info("HandleRewardBasedVideoOpened event received"); }
void AdsManager::HandleRewardBasedVideoStarted() { log().info("HandleRewardBasedVideoStarted event received"); }
void AdsManager::HandleRewardBasedVideoClosed() { log().info("HandleRewardBasedVideoClosed event received"); }
void AdsManager::HandleRewardBasedVideoRewarded(const adsdk::Reward& reward) {
  // An amount of 10.0 and type "coins" end the line with "10 coins"; the amount is logged, not
  // credited.
  log().info("HandleRewardBasedVideoRewarded event received for " + doubleText(reward.amount) + " " + reward.type);
}
void AdsManager::HandleRewardBasedVideoLeftApplication() {
  log().info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace hc
