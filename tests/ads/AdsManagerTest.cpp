// The ad manager and its button forwarder, on the simulated advertising services.
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdsManager.h"
#include "ads/CallAds.h"
#include "platform/adsdk/AdSimulation.h"
#include "platform/adsdk/Advertisement.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "tests/support/TestWorld.h"

using namespace hc;
using hc::adsdk::ShowResult;
using hc::test::TestWorld;

namespace {

// Each test gets a world of its own and references to the simulated services living in its engine.
// The usual path is manager() to create and start the component, loadAll() to let its requests
// complete, then checks on the log lines its handlers write and on the services' own counters.
class AdsManagerTest : public ::testing::Test {
 protected:
  // Has to be declared before the references below: members are initialised in declaration order,
  // and these are looked up in its engine.
  TestWorld w;
  adsdk::AdSimulation& sim = *w.engine().service<adsdk::AdSimulation>();
  adsdk::MobileAds& sdk = *w.engine().service<adsdk::MobileAds>();
  adsdk::Advertisement& ads = *w.engine().service<adsdk::Advertisement>();

  // A manager with designer identifiers, created (awake) and run through its first frame (start).
  AdsManager& manager(const std::function<void(AdsManager&)>& setup = {}, const std::string& name = "AdsManager") {
    Object& o = w.object(name);
    auto* m = o.add<AdsManager>();
    m->PalvoAppID = "designer-app";
    m->BannerIDAndroid = "designer-banner";
    m->IntestetialIDAndroid = "designer-interstitial";
    m->RewardedvideoIDAndroid = "designer-rewarded";
    m->OstraID = "designer-game";
    // Runs before wake(), so that the manager already sees the changed flags and identifiers when
    // it makes its first requests.
    if (setup) setup(*m);
    w.wake(o);
    w.step();
    return *m;
  }
  // Steps past the simulated load delay at 60 frames a second. The cast drops a fraction of a
  // frame, and the two extra steps cover it: a delay of 0.5 seconds would give 32 steps.
  void loadAll() { w.step(static_cast<int>(sim.loadDelay() * 60) + 2); }
  int count(const char* line) { return w.log().count(line); }
};

}  // namespace

TEST_F(AdsManagerTest, InitialisesTwiceAndBecomesTheInstance) {
  AdsManager& m = manager();
  EXPECT_EQ(AdsManager::instance(w.engine()), &m);
  // One manager runs its set-up twice, which is why the loaded handlers below also come as a pair.
  EXPECT_EQ(sdk.initializeCount(), 2);
  EXPECT_EQ(sdk.appId(), "designer-app");
  EXPECT_TRUE(sdk.iOSAppPauseOnBackground());
  EXPECT_EQ(sdk.events(sdk.rewardBasedVideo())->loaded.size(), 2u);
  EXPECT_EQ(ads.gameId(), "designer-game");
  EXPECT_FALSE(ads.testMode());

  loadAll();
  // The second request replaced the first interstitial before it loaded; the shared video was asked for
  // twice, loads once and both handlers report it.
  EXPECT_EQ(count("HandleInterstitialLoaded event received"), 1);
  EXPECT_EQ(count("HandleRewardBasedVideoLoaded event received"), 2);
  EXPECT_EQ(sdk.interstitialCount(), 1u);
  EXPECT_TRUE(sdk.isLoaded(m.currentInterstitial()));
  EXPECT_FALSE(m.currentBanner());  // no banner unless it autoloads
  EXPECT_EQ(sdk.bannerCount(), 0u);
}

TEST_F(AdsManagerTest, EveryLoadUsesTheGamesRequest) {
  manager([](AdsManager& m) { m.AutoloadBanner = true; });
  // A little over three seconds (200 / 60), long enough for the autoloaded banner to be requested
  // as well.
  w.step(200);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(sdk.loads().empty());
  bool sawBanner = false;
  for (const auto& load : sdk.loads()) {
    const adsdk::AdRequest& r = load.request;
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, adsdk::Gender::Male);
    EXPECT_TRUE(r.hasBirthday);
    EXPECT_EQ(r.birthday, (adsdk::Date{1985, 1, 1}));
    EXPECT_TRUE(r.childDirectedTagged);
    EXPECT_FALSE(r.childDirected);
    EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
    sawBanner |= load.kind == adsdk::MobileAds::Kind::Banner;
  }
  EXPECT_TRUE(sawBanner);
}

TEST_F(AdsManagerTest, AutoloadedBannerComesThreeSecondsInAndAgainAtOnce) {
  AdsManager& m = manager([](AdsManager& a) { a.AutoloadBanner = true; });
  // manager() has already run one frame, so this stops at frame 177, just short of the three
  // seconds at 180. The next three steps reach 180 and the two after them 182.
  w.step(60 * 3 - 4);
  EXPECT_FALSE(m.currentBanner());
  w.step(3);  // the first schedule (from creation) is due
  adsdk::BannerView first = m.currentBanner();
  ASSERT_TRUE(first);
  w.step(2);  // the second (from first activation) replaces it
  adsdk::BannerView second = m.currentBanner();
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_FALSE(sdk.banner(first).has_value());
  auto info = sdk.banner(second);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->adUnit, "designer-banner");
  EXPECT_EQ(info->size, (adsdk::AdSize{250, 50}));
  EXPECT_EQ(info->position, adsdk::AdPosition::Top);
  loadAll();
  // One line for two banners: the first was destroyed two frames after it appeared, before it
  // could load.
  EXPECT_EQ(count("HandleAdLoaded event received"), 1);
  EXPECT_TRUE(sim.headlessPresenter().bannerOnScreen());
  EXPECT_EQ(sim.headlessPresenter().banner().id, second.id);
  // Five more seconds, to show that no extra views pile up later.
  w.step(60 * 5);
  EXPECT_EQ(sdk.bannerCount(), 1u);
}

TEST_F(AdsManagerTest, HideBannerDestroysTheViewAndShowBannerReplacesIt) {
  AdsManager& m = manager();
  m.HideBanner();  // no banner: nothing
  EXPECT_EQ(sdk.bannerCount(), 0u);

  m.ShowBanner();
  loadAll();
  EXPECT_TRUE(sim.headlessPresenter().bannerOnScreen());
  m.HideBanner();
  EXPECT_FALSE(sim.headlessPresenter().bannerOnScreen());
  EXPECT_EQ(sdk.bannerCount(), 0u);
  m.HideBanner();  // the destroyed view again
  m.Showbanner();  // destroys the destroyed view once more, then a new one
  loadAll();
  EXPECT_TRUE(sim.headlessPresenter().bannerOnScreen());
  EXPECT_EQ(sdk.bannerCount(), 1u);
  // One line for each of the two views that lived long enough to load.
  EXPECT_EQ(count("HandleAdLoaded event received"), 2);

  // With fill off the request is still accepted; the failure arrives later through the handler,
  // hence the loadAll() before the check.
  sim.setFill(false);
  m.loadbanner();
  loadAll();
  EXPECT_EQ(count("HandleFailedToReceiveAd event received with message: No fill"), 1);
}

TEST_F(AdsManagerTest, ShowInterstitialShowsOnlyWhenLoadedAndAlwaysRequestsAnother) {
  AdsManager& m = manager();
  adsdk::InterstitialAd pending = m.currentInterstitial();
  m.ShowInterstitial();  // before it has loaded
  EXPECT_EQ(count("HandleInterstitialOpened event received"), 0);
  EXPECT_NE(m.currentInterstitial(), pending);
  EXPECT_EQ(sdk.events(pending), nullptr);  // the one in progress is discarded
  loadAll();
  // Three interstitials were requested, two at start-up and one by ShowInterstitial(), but only
  // the last survived long enough to load.
  EXPECT_EQ(count("HandleInterstitialLoaded event received"), 1);

  adsdk::InterstitialAd loaded = m.currentInterstitial();
  m.ShowInterstitial();
  // The simulated advert opens and closes inside the call, so both lines are there without a step
  // in between.
  EXPECT_EQ(count("HandleInterstitialOpened event received"), 1);
  EXPECT_EQ(count("HandleInterstitialClosed event received"), 1);
  EXPECT_NE(m.currentInterstitial(), loaded);
  EXPECT_FALSE(sdk.isLoaded(m.currentInterstitial()));
  loadAll();
  EXPECT_EQ(count("HandleInterstitialLoaded event received"), 2);

  sim.setFill(false);
  m.RequestInterstitial();
  loadAll();
  EXPECT_EQ(count("HandleInterstitialFailedToLoad event received with message: No fill"), 1);
  m.ShowInterstitial();
  // Still the one opening from before: the failed request left nothing to show.
  EXPECT_EQ(count("HandleInterstitialOpened event received"), 1);
}

TEST_F(AdsManagerTest, SdkRewardedVideoLogsEachEventTwice) {
  AdsManager& m = manager();
  m.ShowRewardBasedVideo();
  EXPECT_EQ(count("Reward based video ad is not ready yet"), 1);
  loadAll();
  // Set after the video has loaded, yet it counts, because the reward is read when the video is
  // shown.
  sdk.settings().reward = {"gems", 2.5};
  m.ShowRewardBasedVideo();
  for (const char* line :
       {"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
        "HandleRewardBasedVideoRewarded event received for 2.5 gems", "HandleRewardBasedVideoClosed event received"})
    EXPECT_EQ(count(line), 2) << line;
  // Spent: nothing asks for it again in this scene.
  m.ShowRewardBasedVideo();
  // The manager writes this line itself, once for each call that finds no video, so it is not
  // doubled as the handlers' lines are.
  EXPECT_EQ(count("Reward based video ad is not ready yet"), 2);

  m.RequestRewardBasedVideo();
  loadAll();
  sdk.settings().reward = {"coins", 10};
  sim.setRewardedOutcome(ShowResult::Skipped);
  m.ShowRewardBasedVideo();
  // Two lines from the finished video and two from the skipped one. Closing is reported either
  // way, the reward only for a finished video.
  EXPECT_EQ(count("HandleRewardBasedVideoClosed event received"), 4);
  EXPECT_EQ(count("HandleRewardBasedVideoRewarded event received for 10 coins"), 0);
  EXPECT_EQ(w.engine().settings().getInt("CashInHand"), 0);  // the SDK's video never pays
}

TEST_F(AdsManagerTest, EngineRewardedVideoRecordsItsOutcome) {
  struct Case {
    ShowResult outcome;
    int rewardvdo;
    int cash;
  };
  // Finished stores 1 and failed stores 2, while skipped writes nothing. The 7 stored beforehand
  // is a value neither of them writes, so an untouched setting can be told from a written one.
  const Case cases[] = {{ShowResult::Finished, 1, 100}, {ShowResult::Skipped, 7, 0}, {ShowResult::Failed, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(adsdk::showResultName(c.outcome));
    // A fresh world for each case keeps the cash and settings of one outcome out of the next.
    TestWorld t;
    t.engine().settings().setInt("rewardvdo", 7);  // a skipped video leaves what was there
    t.engine().settings().setFloat("TotalCash", 300);
    Object& o = t.object("AdsManager");
    auto* m = o.add<AdsManager>();
    t.wake(o);
    // Enough frames for the video to be ready, which the "rewardready" line confirms.
    t.step(40);
    t.engine().service<adsdk::AdSimulation>()->setRewardedOutcome(c.outcome);
    m->ShowOstraRewardedvideo();
    EXPECT_TRUE(t.log().contains("rewardready"));
    EXPECT_EQ(t.engine().settings().getInt("rewardvdo"), c.rewardvdo);
    EXPECT_EQ(t.engine().settings().getInt("CashInHand"), c.cash);
    // The payment goes to CashInHand alone; TotalCash is given a value beforehand to show that it
    // stays as it was.
    EXPECT_FLOAT_EQ(t.engine().settings().getFloat("TotalCash"), 300);
  }
}

TEST_F(AdsManagerTest, EngineRewardedVideoNotReadyRecordsTwo) {
  // Switched off before the manager exists, so that its start-up requests already go unfilled.
  sim.setFill(false);
  AdsManager& m = manager();
  loadAll();
  m.ShowOstraRewardedvideo();
  EXPECT_EQ(count("rewardnotready"), 1);
  EXPECT_EQ(w.engine().settings().getInt("rewardvdo"), 2);
  EXPECT_EQ(ads.showCount(), 0);

  // Finished twice pays twice: the reward adds to what is stored.
  sim.setFill(true);
  loadAll();
  m.ShowOstraRewardedvideo();
  // The test makes no new request here: stepping past the load delay is enough for the next video
  // to be ready.
  loadAll();
  m.ShowOstraRewardedvideo();
  // Two finished videos at 100 each; a reward that overwrote the stored cash would leave 100.
  EXPECT_EQ(w.engine().settings().getInt("CashInHand"), 200);
  EXPECT_EQ(w.engine().settings().getInt("rewardvdo"), 1);
}

TEST_F(AdsManagerTest, PlainEngineVideoShowsWhenReady) {
  AdsManager& m = manager();
  m.ShowostraAds();  // not ready yet: asks the (already initialised) service again, which ignores it
  EXPECT_EQ(count("hello"), 1);
  EXPECT_EQ(ads.showCount(), 0);
  loadAll();
  m.ShowostraAds();
  // The line is logged on each call, whether or not a video is shown, so showCount() is what tells
  // the two calls apart.
  EXPECT_EQ(count("hello"), 2);
  EXPECT_EQ(ads.showCount(), 1);
  // This video stores no outcome, unlike the rewarded one, so the setting still reads as 0.
  EXPECT_EQ(w.engine().settings().getInt("rewardvdo"), 0);
}

TEST_F(AdsManagerTest, TestIdentifierFlagsAreIndependent) {
  struct Case {
    bool palvoTest, ostraTest;
  };
  // Each flag is switched on alone, so one that also changed the other network's identifiers or
  // mode would be caught.
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.palvoTest ? "PalvoTestAds" : "OstraTestAds");
    TestWorld t;
    auto& s = *t.engine().service<adsdk::MobileAds>();
    Object& o = t.object("AdsManager");
    auto* m = o.add<AdsManager>();
    m->PalvoAppID = "designer-app";
    m->BannerIDAndroid = "designer-banner";
    m->IntestetialIDAndroid = "designer-interstitial";
    m->RewardedvideoIDAndroid = "designer-rewarded";
    m->OstraID = "designer-game";
    m->PalvoTestAds = c.palvoTest;
    m->OstraTestAds = c.ostraTest;
    t.wake(o);
    t.step();
    m->ShowBanner();
    const adsdk::MobileAdsSettings& ids = s.settings();
    EXPECT_EQ(s.appId(), c.palvoTest ? ids.testAppId : "designer-app");
    // The expected unit follows from the kind of each load, so a single flag is checked against
    // all three kinds.
    for (const auto& load : s.loads()) {
      std::string want;
      switch (load.kind) {
        case adsdk::MobileAds::Kind::Banner:
          want = c.palvoTest ? ids.testBannerId : "designer-banner";
          break;
        case adsdk::MobileAds::Kind::Interstitial:
          want = c.palvoTest ? ids.testInterstitialId : "designer-interstitial";
          break;
        case adsdk::MobileAds::Kind::RewardedVideo:
          want = c.palvoTest ? ids.testRewardedVideoId : "designer-rewarded";
          break;
      }
      EXPECT_EQ(load.adUnit, want);
    }
    EXPECT_EQ(s.loads().size(), 5u);  // two interstitials, two rewarded videos, one banner
    auto& service = *t.engine().service<adsdk::Advertisement>();
    EXPECT_EQ(service.gameId(), "designer-game");
    EXPECT_EQ(service.testMode(), c.ostraTest);
  }
}

TEST_F(AdsManagerTest, TheNextScenesManagerTakesOverWithoutDoublingHandlers) {
  AdsManager& first = manager([](AdsManager& m) { m.OstraID = "first-game"; });
  first.ShowBanner();
  loadAll();
  ASSERT_TRUE(sim.headlessPresenter().bannerOnScreen());

  // Replacing the scene destroys the first manager. The services outlive it, so its instance,
  // banner and handlers have to be withdrawn from them, as the next checks confirm.
  w.engine().setScene(std::make_unique<Scene>(w.engine(), "Next"));
  EXPECT_EQ(AdsManager::instance(w.engine()), nullptr);
  EXPECT_FALSE(sim.headlessPresenter().bannerOnScreen());  // the old scene's banner went with it
  EXPECT_EQ(sdk.events(sdk.rewardBasedVideo())->loaded.size(), 0u);

  AdsManager& second = manager([](AdsManager& m) { m.OstraID = "second-game"; });
  EXPECT_EQ(AdsManager::instance(w.engine()), &second);
  EXPECT_EQ(ads.gameId(), "first-game");  // the engine service is initialised once per run
  w.log().info("-- second scene --");
  // Marks the place in the log, since the first manager has already written the same line twice.
  uint64_t from = w.log().next();
  loadAll();
  int loadedLines = 0;
  for (const auto& l : w.log().since(from)) loadedLines += l.text == "HandleRewardBasedVideoLoaded event received";
  // Two lines, from the second manager's own pair of handlers; a pair left behind by the first
  // would make it four.
  EXPECT_EQ(loadedLines, 2);
}

TEST_F(AdsManagerTest, CallAdsForwardsToTheInstance) {
  Object& buttons = w.object("Buttons");
  auto* call = buttons.add<CallAds>();
  w.wake(buttons);
  call->ShowIntestetial();  // no manager yet: nothing
  call->ShowBaner();
  call->HideBaner();
  call->Showostra();
  // The manager writes this line on each such call, so its absence shows that Showostra() reached
  // nobody.
  EXPECT_EQ(count("hello"), 0);

  manager();
  loadAll();
  call->ShowBaner();
  loadAll();
  EXPECT_TRUE(sim.headlessPresenter().bannerOnScreen());
  call->HideBaner();
  EXPECT_FALSE(sim.headlessPresenter().bannerOnScreen());
  call->ShowIntestetial();
  EXPECT_EQ(count("HandleInterstitialClosed event received"), 1);
  call->Showostra();
  // The count goes from 0 to 1, so the same component finds a manager created after it without
  // being woken again.
  EXPECT_EQ(count("hello"), 1);
  EXPECT_EQ(ads.showCount(), 1);

  // The console reaches the same manager through the shared static.
  const StaticDesc* d = StaticsRegistry::instance().find("AdsManager._instance");
  EXPECT_NE(d, nullptr);
}
