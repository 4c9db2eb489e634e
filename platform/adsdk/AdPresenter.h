#pragma once
// What the player sees of the adverts. The simulated services decide what is loaded and when; a presenter
// puts it on screen and reports back what the player did. Headless runs use HeadlessAdPresenter, which
// completes every full-screen advert at once; a window front end plugs its own in with
// AdSimulation::setPresenter.
//
// Contract for a presenter:
//  - showBanner / hideBanner: a loaded banner stays on screen (at its position, at its size) until
//    hideBanner with the same id. showBanner with an id already shown replaces that banner's content.
//    Call `clicked` when the player taps the banner (the SDK then reports opening, leaving the
//    application and closed).
//  - presentFullScreen: the advert covers the screen from this call on. Call `started` once when a video
//    starts playing, `leftApplication` if the player taps through, and `ended` exactly once when the
//    player closes the advert (later calls are ignored). Interstitials: any result means closed (a window
//    lets the player close it after 3 s). Videos: Finished when watched to the end, Skipped when the player
//    skipped (rewarded videos run about 5 s and may be skipped), Failed when it could not play.
//    `scripted` is the outcome the developer console asked for (`ads result`); a headless presenter ends
//    with it, a window presenter should end with Failed at once when it is Failed.
//  - Callbacks run on the game thread. They may be called during presentFullScreen itself or any later
//    frame; calling them after the engine is gone is harmless.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/adsdk/AdTypes.h"

namespace hc::adsdk {

struct BannerSpec {
  uint64_t id = 0;
  std::string adUnit;
  AdSize size;
  AdPosition position = AdPosition::Top;
};

struct FullScreenSpec {
  enum class Kind { Interstitial, RewardedVideo, Video };
  Kind kind = Kind::Interstitial;
  std::string adUnit;  // ad unit, or the placement of the engine's service
  bool skippable = true;
  ShowResult scripted = ShowResult::Finished;
};

struct FullScreenCallbacks {
  std::function<void()> started;
  std::function<void()> leftApplication;
  std::function<void(ShowResult)> ended;
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void showBanner(const BannerSpec& banner, std::function<void()> clicked) = 0;
  virtual void hideBanner(uint64_t id) = 0;
  virtual void presentFullScreen(const FullScreenSpec& advert, FullScreenCallbacks callbacks) = 0;
};

// No screen: banners are only remembered, full-screen adverts open and end at once with the scripted
// outcome (videos start first).
class HeadlessAdPresenter : public AdPresenter {
 public:
  void showBanner(const BannerSpec& banner, std::function<void()>) override {
    shown_ = banner;
    onScreen_ = true;
  }
  void hideBanner(uint64_t id) override {
    if (onScreen_ && shown_.id == id) onScreen_ = false;
  }
  void presentFullScreen(const FullScreenSpec& advert, FullScreenCallbacks callbacks) override {
    if (advert.kind != FullScreenSpec::Kind::Interstitial && callbacks.started) callbacks.started();
    if (callbacks.ended) callbacks.ended(advert.scripted);
  }

  // The banner last shown, while it is on screen.
  bool bannerOnScreen() const { return onScreen_; }
  const BannerSpec& banner() const { return shown_; }

 private:
  BannerSpec shown_;
  bool onScreen_ = false;
};

}  // namespace hc::adsdk
