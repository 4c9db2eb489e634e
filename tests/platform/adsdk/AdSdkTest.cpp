// The simulated advertising services: loads on real time, fill, presentation and the engine service.
#include <gtest/gtest.h>

#include "platform/adsdk/AdSimulation.h"
#include "platform/adsdk/Advertisement.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/audio/AudioService.h"
#include "tests/support/TestWorld.h"

using namespace hc;
using namespace hc::adsdk;
using hc::test::TestWorld;

namespace {

// A window-like presenter: it keeps full-screen adverts up until the test ends them.
class HeldPresenter : public AdPresenter {
 public:
  // Every banner shown replaces click, so it belongs to the last one shown; hiding leaves it in
  // place, which lets a test tap a banner that is already gone.
  void showBanner(const BannerSpec& b, std::function<void()> clicked) override {
    shownBanners.push_back(b.id);
    click = std::move(clicked);
  }
  void hideBanner(uint64_t id) override { hiddenBanners.push_back(id); }
  // Calls none of the callbacks itself, so the advert stays up until a test calls held.ended. A
  // second advert would overwrite held, and the first could then no longer be ended.
  void presentFullScreen(const FullScreenSpec& s, FullScreenCallbacks cb) override {
    specs.push_back(s);
    held = std::move(cb);
  }
  std::vector<uint64_t> shownBanners, hiddenBanners;
  std::vector<FullScreenSpec> specs;
  std::function<void()> click;
  FullScreenCallbacks held;
};

// Writes each event down as a string in order of arrival, so one comparison checks both which
// events came and their order. The handlers capture this, so a Recorded must stay where it is
// while the adverts it watches can still raise events.
struct Recorded {
  std::vector<std::string> events;
  void watch(AdViewEvents& e) {
    e.loaded.attach([this] { events.push_back("loaded"); });
    e.failedToLoad.attach([this](const std::string& m) { events.push_back("failed:" + m); });
    e.opening.attach([this] { events.push_back("opening"); });
    e.closed.attach([this] { events.push_back("closed"); });
    e.leftApplication.attach([this] { events.push_back("left"); });
  }
  void watch(RewardBasedVideoEvents& e) {
    e.loaded.attach([this] { events.push_back("loaded"); });
    e.failedToLoad.attach([this](const std::string& m) { events.push_back("failed:" + m); });
    e.opening.attach([this] { events.push_back("opening"); });
    e.started.attach([this] { events.push_back("started"); });
    // Keeps the reward's type only; an amount would go unnoticed here.
    e.rewarded.attach([this](const Reward& r) { events.push_back("rewarded:" + r.type); });
    e.closed.attach([this] { events.push_back("closed"); });
    e.leftApplication.attach([this] { events.push_back("left"); });
  }
};

class AdSdk : public ::testing::Test {
 protected:
  // Must stay first: members are initialised in declaration order, and the references below are
  // taken from its engine.
  TestWorld w;
  AdSimulation& sim = *w.engine().service<AdSimulation>();
  MobileAds& sdk = *w.engine().service<MobileAds>();
  Advertisement& ads = *w.engine().service<Advertisement>();
  Recorded rec;
  // Frames needed for a load to complete, with one to spare.
  int loadFrames() const { return static_cast<int>(sim.loadDelay() * 60) + 2; }
};

}  // namespace

TEST_F(AdSdk, LoadsCompleteOnRealTimeEvenWhileTheGameIsPaused) {
  EXPECT_LT(sim.loadDelay(), 1.0);
  w.engine().setTimeScale(0);
  InterstitialAd ad = sdk.createInterstitial("unit");
  rec.watch(*sdk.events(ad));
  sdk.load(ad, {});
  // Stops just short of the delay. With a delay of 0.5 s this is 30 - 2 = 28 frames, and the 4
  // below make 32, the same count loadFrames gives.
  w.step(static_cast<int>(sim.loadDelay() * 60) - 2);
  EXPECT_TRUE(rec.events.empty());
  EXPECT_FALSE(sdk.isLoaded(ad));
  w.step(4);
  EXPECT_EQ(rec.events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(sdk.isLoaded(ad));
}

TEST_F(AdSdk, WithoutFillLoadsFailWithTheNetworksMessage) {
  sim.setFill(false);
  BannerView b = sdk.createBanner("unit", {250, 50}, AdPosition::Top);
  rec.watch(*sdk.events(b));
  sdk.load(b, {});
  sdk.load(sdk.rewardBasedVideo(), {}, "unit");
  Recorded video;
  // Attaching after load is early enough, because the result arrives during a later step and not
  // inside load.
  video.watch(*sdk.events(sdk.rewardBasedVideo()));
  w.step(loadFrames());
  EXPECT_EQ(rec.events, std::vector<std::string>{"failed:No fill"});
  EXPECT_EQ(video.events, std::vector<std::string>{"failed:No fill"});
  EXPECT_FALSE(sim.headlessPresenter().bannerOnScreen());
  EXPECT_FALSE(sdk.isLoaded(sdk.rewardBasedVideo()));
}

TEST_F(AdSdk, DestroyedOrReloadedAdvertsDropTheLoadInProgress) {
  InterstitialAd a = sdk.createInterstitial("a");
  rec.watch(*sdk.events(a));
  sdk.load(a, {});
  w.step(10);
  sdk.load(a, {});  // starts over: one loaded event, a full delay after the second load
  // Brings the total since the first load to loadFrames, so that load would have completed by now
  // had it not been dropped. With a delay of 0.5 s: 10 + 22 = 32 frames since the first load but
  // only 22 since the second; the 10 below complete the second.
  w.step(loadFrames() - 10);
  EXPECT_TRUE(rec.events.empty());
  w.step(10);
  EXPECT_EQ(rec.events, std::vector<std::string>{"loaded"});

  BannerView b = sdk.createBanner("b", {250, 50}, AdPosition::Top);
  Recorded banner;
  banner.watch(*sdk.events(b));
  sdk.load(b, {});
  sdk.destroy(b);
  sdk.destroy(b);  // again: harmless
  // A handle that never came from createBanner is accepted too.
  sdk.destroy(BannerView{});
  w.step(loadFrames());
  EXPECT_TRUE(banner.events.empty());
  // The events go with the banner, so a caller has to check for null before using them after
  // destroy.
  EXPECT_EQ(sdk.events(b), nullptr);
  EXPECT_FALSE(sdk.banner(b).has_value());
  EXPECT_EQ(sdk.bannerCount(), 0u);
}

TEST_F(AdSdk, ALoadedBannerAppearsByItselfAndGoesWhenDestroyed) {
  HeldPresenter p;
  sim.setPresenter(&p);
  BannerView b = sdk.createBanner("unit", {250, 50}, AdPosition::Top);
  rec.watch(*sdk.events(b));
  sdk.load(b, {});
  w.step(loadFrames());
  // No show call was made: loading alone put the banner up. This has to be an ASSERT, since
  // calling an empty click below would throw.
  ASSERT_EQ(p.shownBanners, std::vector<uint64_t>{b.id});
  p.click();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "left", "closed"}));
  sdk.destroy(b);
  sdk.destroy(b);
  // The second destroy must not hide the banner again.
  EXPECT_EQ(p.hiddenBanners, std::vector<uint64_t>{b.id});
  p.click();  // a stale tap on a destroyed banner
  EXPECT_EQ(rec.events.size(), 4u);
  // The presenter is a local and ends before the fixture's world does, so the simulation has to
  // let go of it first.
  sim.setPresenter(nullptr);
}

TEST_F(AdSdk, RewardedVideoEventsFollowTheOutcome) {
  struct Case {
    ShowResult outcome;
    std::vector<std::string> events;
  };
  // Only a finished video pays out. A failed one still opens, starts and closes, so closed alone
  // doesn't tell the game that a reward is due.
  const Case cases[] = {
      {ShowResult::Finished, {"opening", "started", "rewarded:coins", "closed"}},
      {ShowResult::Skipped, {"opening", "started", "closed"}},
      {ShowResult::Failed, {"opening", "started", "closed"}},
  };
  RewardBasedVideoAd v = sdk.rewardBasedVideo();
  rec.watch(*sdk.events(v));
  for (const Case& c : cases) {
    SCOPED_TRACE(showResultName(c.outcome));
    sim.setRewardedOutcome(c.outcome);
    sdk.load(v, {}, "unit");
    sdk.load(v, {}, "unit");  // a load in progress is not doubled
    w.step(loadFrames());
    ASSERT_TRUE(sdk.isLoaded(v));
    // Drops the loaded event, leaving just what show raises.
    rec.events.clear();
    sdk.show(v);
    // No step is needed in between: without a held presenter the whole presentation runs inside
    // show.
    EXPECT_EQ(rec.events, c.events);
    EXPECT_FALSE(sdk.isLoaded(v));  // spent until loaded again
    rec.events.clear();
    sdk.show(v);
    EXPECT_TRUE(rec.events.empty());
  }
}

TEST_F(AdSdk, AnInterstitialDestroyedOnScreenStaysUntilClosedAndOnlyOneFullScreenAdvertShows) {
  HeldPresenter p;
  sim.setPresenter(&p);
  InterstitialAd a = sdk.createInterstitial("a");
  rec.watch(*sdk.events(a));
  InterstitialAd b = sdk.createInterstitial("b");
  Recorded second;
  second.watch(*sdk.events(b));
  sdk.load(a, {});
  sdk.load(b, {});
  w.step(loadFrames());
  sdk.show(a);
  sdk.destroy(a);
  EXPECT_TRUE(sim.fullScreenBusy());
  sdk.show(b);  // refused while a covers the screen; b stays loaded
  EXPECT_EQ(p.specs.size(), 1u);
  EXPECT_TRUE(sdk.isLoaded(b));
  // These are still a's callbacks, as the refused show never reached the presenter. The closed
  // event is recorded although a was destroyed while on screen.
  p.held.ended(ShowResult::Finished);
  p.held.ended(ShowResult::Finished);  // a second end is ignored
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
  EXPECT_FALSE(sim.fullScreenBusy());
  // Works without another load, since the refusal didn't spend b.
  sdk.show(b);
  EXPECT_EQ(p.specs.size(), 2u);
  sim.setPresenter(nullptr);
}

// A full-screen advert covers the game as on a phone: the game is held and its sound muted until the
// advert closes; `showing` is what the console's `ads` answers.
TEST_F(AdSdk, AFullScreenAdvertHoldsAndMutesTheGameUntilItCloses) {
  auto& audio = *w.engine().service<AudioService>();
  // Any volume but zero would do; it lets muting and restoring be told apart.
  audio.setMasterVolume(0.8f);
  EXPECT_EQ(sim.showing(), AdSimulation::Showing::None);
  BannerView banner = sdk.createBanner("banner", {250, 50}, AdPosition::Top);
  sdk.load(banner, {});
  // The banner goes up before the presenter is swapped and stays up throughout, which is why
  // showing falls back to Banner and not to None after each advert.
  w.step(loadFrames());
  EXPECT_EQ(sim.showing(), AdSimulation::Showing::Banner);

  HeldPresenter p;
  sim.setPresenter(&p);
  InterstitialAd i = sdk.createInterstitial("i");
  sdk.load(i, {});
  sdk.load(sdk.rewardBasedVideo(), {}, "video");
  w.step(loadFrames());
  struct Case {
    std::function<void()> show;
    AdSimulation::Showing showing;
  };
  // Both adverts are loaded beforehand, and each round ends its own, otherwise the second show
  // would be refused.
  for (const Case& c : {Case{[&] { sdk.show(i); }, AdSimulation::Showing::Interstitial},
                        Case{[&] { sdk.show(sdk.rewardBasedVideo()); }, AdSimulation::Showing::Video}}) {
    c.show();
    EXPECT_TRUE(w.engine().held());
    EXPECT_EQ(sim.showing(), c.showing);
    // Frames still run while the game is held; the output volume is read after a step, both here
    // and after closing.
    w.step(3);
    EXPECT_FLOAT_EQ(audio.outputVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.8f) << "the player's volume is not touched";
    p.held.ended(ShowResult::Finished);
    EXPECT_FALSE(w.engine().held());
    EXPECT_EQ(sim.showing(), AdSimulation::Showing::Banner);
    w.step();
    EXPECT_FLOAT_EQ(audio.outputVolume(), 0.8f);
  }
  sim.setPresenter(nullptr);
  sdk.destroy(banner);
  EXPECT_EQ(sim.showing(), AdSimulation::Showing::None);
}

TEST_F(AdSdk, PresenterCallbacksAfterTheEngineIsGoneAreHarmless) {
  // Declared outside the inner scope so that it outlives the other engine and still holds its
  // callbacks.
  HeldPresenter p;
  {
    TestWorld other;
    auto& s = *other.engine().service<AdSimulation>();
    auto& m = *other.engine().service<MobileAds>();
    s.setPresenter(&p);
    m.load(m.rewardBasedVideo(), {}, "unit");
    other.step(loadFrames());
    m.show(m.rewardBasedVideo());
    // Proves the advert reached the presenter; calling an empty callback below would throw.
    ASSERT_TRUE(p.held.ended);
  }
  p.held.started();
  p.held.ended(ShowResult::Finished);
}

TEST_F(AdSdk, EngineServiceInitialisesOnceAndKeepsItsPlacementsLoaded) {
  EXPECT_FALSE(ads.isInitialized());
  EXPECT_FALSE(ads.isReady());
  ads.initialize("game-1", true);
  // The first call wins for both the game id and the test mode.
  ads.initialize("game-2", false);
  EXPECT_TRUE(ads.isInitialized());
  EXPECT_EQ(ads.gameId(), "game-1");
  EXPECT_TRUE(ads.testMode());
  EXPECT_FALSE(ads.isReady(Advertisement::kRewardedPlacement));
  // The placements load on real time, so a paused game still gets them.
  w.engine().setTimeScale(0);
  w.step(loadFrames());
  EXPECT_TRUE(ads.isReady());
  EXPECT_TRUE(ads.isReady(Advertisement::kRewardedPlacement));
  EXPECT_FALSE(ads.isReady("noSuchPlacement"));

  std::vector<ShowResult> results;
  auto collect = [&](ShowResult r) { results.push_back(r); };
  sim.setRewardedOutcome(ShowResult::Skipped);
  ads.show(Advertisement::kRewardedPlacement, collect);
  ads.show(Advertisement::kRewardedPlacement, collect);  // not ready again yet
  ads.show("noSuchPlacement", collect);
  // The callback is answered on every call: a placement that is spent or unknown reports Failed at
  // once.
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Failed, ShowResult::Failed}));
  EXPECT_TRUE(ads.isReady());  // the other placement is untouched

  sim.setFill(false);  // no adverts: the service keeps asking
  // Long enough for several loads to fail in turn, so the recovery below shows that the service
  // doesn't give up after one.
  w.step(loadFrames() * 3);
  EXPECT_FALSE(ads.isReady(Advertisement::kRewardedPlacement));
  sim.setFill(true);
  w.step(loadFrames());
  EXPECT_TRUE(ads.isReady(Advertisement::kRewardedPlacement));
}

TEST_F(AdSdk, TurningFillOffExpiresWhatWasFetchedButNotBannersOnScreen) {
  InterstitialAd i = sdk.createInterstitial("i");
  BannerView b = sdk.createBanner("b", {250, 50}, AdPosition::Top);
  sdk.load(i, {});
  sdk.load(b, {});
  sdk.load(sdk.rewardBasedVideo(), {}, "v");
  ads.initialize("game", false);
  w.step(loadFrames());
  ASSERT_TRUE(sdk.isLoaded(i) && sdk.isLoaded(sdk.rewardBasedVideo()) && ads.isReady());

  // Takes effect at once, with no step before the checks.
  sim.setFill(false);
  EXPECT_FALSE(sdk.isLoaded(i));
  EXPECT_FALSE(sdk.isLoaded(sdk.rewardBasedVideo()));
  EXPECT_FALSE(ads.isReady());
  EXPECT_FALSE(ads.isReady(Advertisement::kRewardedPlacement));
  EXPECT_TRUE(sim.headlessPresenter().bannerOnScreen());

  sim.setFill(true);
  w.step(loadFrames());
  EXPECT_TRUE(ads.isReady(Advertisement::kRewardedPlacement));
  EXPECT_FALSE(sdk.isLoaded(i));  // SDK adverts wait for the game to load them again
}
