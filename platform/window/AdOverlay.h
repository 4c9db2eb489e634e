#pragma once
// The adverts as the player sees them in a window: the banner at its place and size, and full-screen
// adverts over everything. An interstitial shows a close button once it has been up for 3 seconds of real
// time; a rewarded video plays for 5 seconds and may be skipped; a plain video likewise when skippable.
// Time comes from the clock the overlay is given (real seconds), so tests drive it.
//
// Scripted runs (a console script in a window) have nobody to close adverts: with setScripted(true) an
// interstitial closes itself as soon as it may, and a video ends at its end with the outcome the console
// asked for (`ads result`).
#include <functional>
#include <glm/vec2.hpp>
#include <optional>

#include "platform/adsdk/AdPresenter.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;
struct ImFont;

namespace hc {

class AdOverlay : public adsdk::AdPresenter {
 public:
  static constexpr double kCloseAfter = 3.0;   // interstitials
  static constexpr double kVideoLength = 5.0;  // videos

  explicit AdOverlay(std::function<double()> clock);

  // --- the presenter
  void showBanner(const adsdk::BannerSpec& banner, std::function<void()> clicked) override;
  void hideBanner(uint64_t id) override;
  void presentFullScreen(const adsdk::FullScreenSpec& advert, adsdk::FullScreenCallbacks callbacks) override;

  void setScripted(bool on) { scripted_ = on; }

  // Ends videos that have played to the end (and scripted interstitials); call once a frame.
  void update();

  bool bannerShown() const { return banner_.has_value(); }
  bool fullScreenUp() const { return full_.has_value(); }
  std::optional<adsdk::FullScreenSpec::Kind> fullScreenKind() const;
  double elapsed() const;  // seconds the full-screen advert has been up
  bool canClose() const;   // the close (interstitial) or skip (video) button works now
  // The player's close or skip; false, and nothing happens, when it is not allowed yet.
  bool close();
  // Takes down whatever is up, as closed or skipped (the window is going away).
  void dismiss();

  // Where things sit on a screen of that size (pixels from the top-left). Banner sizes are in
  // density-independent pixels: one is a pixel of a 540-pixel-high screen (a phone's 2x at 1080).
  static float dpScale(glm::vec2 screen);
  std::optional<ScreenRect> bannerRect(glm::vec2 screen) const;
  static ScreenRect closeButtonRect(glm::vec2 screen);

  // A pointer went down at p: true when an advert took it (a full-screen advert takes every pointer).
  bool pointerDown(glm::vec2 p, glm::vec2 screen);

  void draw(ImDrawList& dl, ImFont* font, glm::vec2 screen) const;

 private:
  struct Banner {
    adsdk::BannerSpec spec;
    std::function<void()> clicked;
  };
  struct FullScreen {
    adsdk::FullScreenSpec spec;
    adsdk::FullScreenCallbacks callbacks;
    double shownAt = 0;
    bool leftApp = false;
  };
  void end(adsdk::ShowResult r);

  std::function<double()> clock_;
  std::optional<Banner> banner_;
  std::optional<FullScreen> full_;
  bool scripted_ = false;
};

}  // namespace hc
