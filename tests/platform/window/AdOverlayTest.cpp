// Adverts on screen: timing runs on the clock the overlay is given, so the test moves it by hand.
#include <gtest/gtest.h>

#include "platform/adsdk/AdSimulation.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/window/AdOverlay.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

using adsdk::FullScreenSpec;
using adsdk::ShowResult;

// At 1080 pixels high the overlay draws two pixels per dp, which the banner test's numbers rest
// on. Rectangles and taps must use the same size, or a tap aimed at a button's centre misses it.
const glm::vec2 kScreen{1920, 1080};

// Counts the calls instead of setting flags, so a callback that runs twice fails a test. The
// result starts as Failed, so a Failed outcome means something only together with an ended count
// of 1.
struct Outcome {
  int started = 0, left = 0, ended = 0;
  ShowResult result = ShowResult::Failed;
  // The lambdas hold this object's address, so it must stay in place until its advert has ended.
  adsdk::FullScreenCallbacks callbacks() {
    return {[this] { ++started; }, [this] { ++left; },
            [this](ShowResult r) {
              ++ended;
              result = r;
            }};
  }
};

FullScreenSpec spec(FullScreenSpec::Kind kind, ShowResult scripted = ShowResult::Finished) {
  FullScreenSpec s;
  s.kind = kind;
  s.scripted = scripted;
  return s;
}

glm::vec2 centre(const ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

class Adverts : public ::testing::Test {
 protected:
  // Starts away from zero, so an overlay that timed from the clock's zero instead of from the
  // advert's start would let it close at once. The overlay reads this member through its lambda,
  // so assigning it moves time.
  double now = 100.0;
  AdOverlay ads{[this] { return now; }};
  Outcome out;
};

TEST_F(Adverts, InterstitialClosesOnlyAfterThreeSeconds) {
  ads.presentFullScreen(spec(FullScreenSpec::Kind::Interstitial), out.callbacks());
  const glm::vec2 closeButton = centre(AdOverlay::closeButtonRect(kScreen));
  for (double t : {0.0, 1.0, 2.99}) {
    now = 100.0 + t;
    ads.update();
    EXPECT_FALSE(ads.canClose()) << t;
    EXPECT_TRUE(ads.pointerDown(closeButton, kScreen)) << "the advert takes every tap";
    EXPECT_FALSE(ads.close());
    EXPECT_TRUE(ads.fullScreenUp());
  }
  EXPECT_EQ(out.ended, 0);
  EXPECT_EQ(out.started, 0) << "interstitials are not videos";
  // Exactly three seconds is enough. No update() comes between, so canClose() has to read the
  // clock itself.
  now = 103.0;
  EXPECT_TRUE(ads.canClose());
  EXPECT_TRUE(ads.pointerDown(closeButton, kScreen));
  EXPECT_FALSE(ads.fullScreenUp());
  EXPECT_EQ(out.ended, 1);
  EXPECT_FALSE(ads.close()) << "closed once only";
  EXPECT_EQ(out.ended, 1);
}

TEST_F(Adverts, InterstitialStaysUpUntilClosedAndTapsThroughOnce) {
  ads.presentFullScreen(spec(FullScreenSpec::Kind::Interstitial), out.callbacks());
  now += 60;
  ads.update();
  EXPECT_TRUE(ads.fullScreenUp()) << "a player closes an interstitial; it does not time out";
  // The close button works by now, so both taps must land away from it: they open the advert's
  // target, and only the first is counted.
  ads.pointerDown({400, 600}, kScreen);
  ads.pointerDown({410, 600}, kScreen);
  EXPECT_EQ(out.left, 1);
  EXPECT_TRUE(ads.fullScreenUp());
}

TEST_F(Adverts, RewardedVideoPlaysFiveSecondsOrIsSkipped) {
  ads.presentFullScreen(spec(FullScreenSpec::Kind::RewardedVideo), out.callbacks());
  EXPECT_EQ(out.started, 1);
  now += 4.9;
  ads.update();
  EXPECT_TRUE(ads.fullScreenUp());
  // Unlike an interstitial, a video ends by itself in the update at five seconds, with no tap.
  now += 0.1;
  ads.update();
  EXPECT_FALSE(ads.fullScreenUp());
  EXPECT_EQ(out.ended, 1);
  EXPECT_EQ(out.result, ShowResult::Finished);

  Outcome skipped;
  ads.presentFullScreen(spec(FullScreenSpec::Kind::RewardedVideo), skipped.callbacks());
  now += 1.0;
  // A video may be closed after one second, where an interstitial would still refuse; leaving
  // early gives Skipped.
  EXPECT_TRUE(ads.canClose());
  ads.pointerDown(centre(AdOverlay::closeButtonRect(kScreen)), kScreen);
  EXPECT_EQ(skipped.ended, 1);
  EXPECT_EQ(skipped.result, ShowResult::Skipped);
  // Goes past the five-second end, where a skipped video that was still being timed would report a
  // second ending.
  now += 10;
  ads.update();
  EXPECT_EQ(skipped.ended, 1);
}

TEST_F(Adverts, AVideoThatCannotPlayFailsAtOnce) {
  // A scripted Failed counts even with scripted mode off, and the ending arrives inside
  // presentFullScreen(), before any update.
  ads.presentFullScreen(spec(FullScreenSpec::Kind::RewardedVideo, ShowResult::Failed), out.callbacks());
  EXPECT_FALSE(ads.fullScreenUp());
  EXPECT_EQ(out.ended, 1);
  EXPECT_EQ(out.result, ShowResult::Failed);
  EXPECT_EQ(out.started, 0);
}

TEST_F(Adverts, ScriptedRunsCloseAdvertsThemselves) {
  ads.setScripted(true);
  ads.presentFullScreen(spec(FullScreenSpec::Kind::Interstitial), out.callbacks());
  now += 2.9;
  ads.update();
  EXPECT_TRUE(ads.fullScreenUp());
  now += 0.1;
  ads.update();
  EXPECT_EQ(out.ended, 1);

  Outcome video;
  // Nobody skips this video: it runs its full five seconds, then reports the result its spec
  // carries.
  ads.presentFullScreen(spec(FullScreenSpec::Kind::RewardedVideo, ShowResult::Skipped), video.callbacks());
  now += 5;
  ads.update();
  EXPECT_EQ(video.ended, 1);
  EXPECT_EQ(video.result, ShowResult::Skipped) << "the outcome the console asked for";
}

TEST_F(Adverts, BannerSitsAtItsPlaceAndSize) {
  int clicks = 0;
  adsdk::BannerSpec b;
  b.id = 4;
  b.size = {250, 50};
  b.position = adsdk::AdPosition::Top;
  ads.showBanner(b, [&] { ++clicks; });
  auto r = ads.bannerRect(kScreen);
  ASSERT_TRUE(r);
  // 250 x 50 density-independent pixels: twice that on a 1080-pixel-high screen, centred at the top.
  EXPECT_FLOAT_EQ(r->w, 500);
  EXPECT_FLOAT_EQ(r->h, 100);
  // Centred: (1920 - 500) / 2 = 710.
  EXPECT_FLOAT_EQ(r->x, 710);
  EXPECT_FLOAT_EQ(r->y, 0);
  EXPECT_FLOAT_EQ(ads.bannerRect({640, 360})->w, 250) << "never below one pixel per dp";
  EXPECT_TRUE(ads.pointerDown(centre(*r), kScreen));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ads.pointerDown({10, 900}, kScreen)) << "the rest of the screen is the game's";
  ads.hideBanner(5);
  EXPECT_TRUE(ads.bannerShown()) << "another banner's id hides nothing";
  ads.hideBanner(4);
  EXPECT_FALSE(ads.bannerShown());
}

TEST(AdvertsOnScreen, TheSdkInterstitialWaitsForThePlayerToClose) {
  test::TestWorld w;
  auto* sim = w.engine().service<adsdk::AdSimulation>();
  ASSERT_NE(sim, nullptr);
  // A clock apart from the engine's frames: stepping the world leaves it still.
  double now = 0;
  AdOverlay ads([&] { return now; });
  sim->setPresenter(&ads);
  adsdk::MobileAds& sdk = sim->mobileAds();
  adsdk::InterstitialAd i = sdk.createInterstitial("unit");
  int closed = 0;
  sdk.events(i)->closed.attach([&] { ++closed; });
  sdk.load(i, adsdk::AdRequestBuilder().build());
  // Loading finishes over engine frames, not inside load().
  w.step(60);
  ASSERT_TRUE(sdk.isLoaded(i));
  sdk.show(i);
  EXPECT_TRUE(ads.fullScreenUp());
  w.step(600);  // the game runs on beneath it
  now = 2.0;
  EXPECT_FALSE(ads.close());
  EXPECT_EQ(closed, 0);
  now = 3.0;
  EXPECT_TRUE(ads.close());
  w.step();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(sim->fullScreenBusy()) << "the next advert may show";
  // The overlay is declared after the world and so destroyed before it; the simulation must not
  // keep a pointer to it.
  sim->setPresenter(nullptr);
}

}  // namespace
}  // namespace hc
