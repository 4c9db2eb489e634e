/*
 * Shows a banner and a full-screen advert over the game, and reports taps and results through
 * callbacks. `banner_` and `full_` hold what is up; either may be empty. presentFullScreen()
 * stamps the start time, update() ends an advert whose time has run out, and close() or dismiss()
 * ends it earlier. All these endings pass through end(), which empties `full_` and then reports
 * the result. draw() and pointerDown() share the same rectangles, so what is seen is what can be
 * tapped.
 */
#include "platform/window/AdOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/UiDraw.h"

namespace hc {

using adsdk::FullScreenSpec;
using adsdk::ShowResult;

AdOverlay::AdOverlay(std::function<double()> clock) : clock_(std::move(clock)) {}

void AdOverlay::showBanner(const adsdk::BannerSpec& banner, std::function<void()> clicked) {
  banner_ = Banner{banner, std::move(clicked)};
}

// The id must match, so a late call for an earlier banner does not take down the one that replaced
// it.
void AdOverlay::hideBanner(uint64_t id) {
  if (banner_ && banner_->spec.id == id) banner_.reset();
}

void AdOverlay::presentFullScreen(const FullScreenSpec& advert, adsdk::FullScreenCallbacks callbacks) {
  // A new advert replaces one still up, which counts as closed.
  if (full_) end(advert.kind == FullScreenSpec::Kind::Interstitial ? ShowResult::Finished : ShowResult::Skipped);
  full_ = FullScreen{advert, std::move(callbacks), clock_(), false};
  // Only the other kinds can fail at once or report `started`; an interstitial is simply up from
  // here on.
  if (advert.kind != FullScreenSpec::Kind::Interstitial) {
    if (advert.scripted == ShowResult::Failed) {
      end(ShowResult::Failed);  // it could not play: nothing to watch
      return;
    }
    if (full_->callbacks.started) full_->callbacks.started();
  }
}

void AdOverlay::end(ShowResult r) {
  if (!full_) return;
  // Cleared first: `ended` may well show the next advert.
  auto ended = std::move(full_->callbacks.ended);
  // Resetting after the callback would wipe out an advert the callback had just shown. For the
  // same reason `full_` may be filled again when end() returns.
  full_.reset();
  if (ended) ended(r);
}

std::optional<FullScreenSpec::Kind> AdOverlay::fullScreenKind() const {
  if (!full_) return std::nullopt;
  return full_->spec.kind;
}

double AdOverlay::elapsed() const { return full_ ? clock_() - full_->shownAt : 0.0; }

// An interstitial becomes closable with time; any other kind follows its `skippable` flag from the
// first moment.
bool AdOverlay::canClose() const {
  if (!full_) return false;
  if (full_->spec.kind == FullScreenSpec::Kind::Interstitial) return elapsed() >= kCloseAfter;
  return full_->spec.skippable;
}

bool AdOverlay::close() {
  if (!canClose()) return false;
  end(full_->spec.kind == FullScreenSpec::Kind::Interstitial ? ShowResult::Finished : ShowResult::Skipped);
  return true;
}

// Unlike close(), this does not ask canClose(). The banner goes without a callback, while a
// full-screen advert still reports its result.
void AdOverlay::dismiss() {
  banner_.reset();
  if (full_) end(full_->spec.kind == FullScreenSpec::Kind::Interstitial ? ShowResult::Finished : ShowResult::Skipped);
}

void AdOverlay::update() {
  if (!full_) return;
  const double t = elapsed();
  if (full_->spec.kind == FullScreenSpec::Kind::Interstitial) {
    // Without `scripted_` an interstitial stays up until it is closed from outside; with it, the
    // advert closes itself as soon as a player could.
    if (scripted_ && t >= kCloseAfter) end(ShowResult::Finished);
    return;
  }
  // A video that runs its full length counts as finished, unless scripted mode supplies the result
  // named in its spec.
  if (t >= kVideoLength) end(scripted_ ? full_->spec.scripted : ShowResult::Finished);
}

// Pixels per banner unit: 1 at a height of 540, 2 at 1080, and never below 1 on smaller screens.
float AdOverlay::dpScale(glm::vec2 screen) { return std::max(1.0f, screen.y / 540.0f); }

// The default is centred at the top, and each case changes only what differs. On a 1920x1080
// screen a 320x50 banner becomes 640x100 at x = 640, and Bottom puts it at y = 980.
std::optional<ScreenRect> AdOverlay::bannerRect(glm::vec2 screen) const {
  if (!banner_) return std::nullopt;
  const float dp = dpScale(screen);
  const float w = static_cast<float>(banner_->spec.size.width) * dp,
              h = static_cast<float>(banner_->spec.size.height) * dp;
  float x = (screen.x - w) * 0.5f, y = 0;
  using adsdk::AdPosition;
  switch (banner_->spec.position) {
    case AdPosition::Top:
      break;
    case AdPosition::Bottom:
      y = screen.y - h;
      break;
    case AdPosition::TopLeft:
      x = 0;
      break;
    case AdPosition::TopRight:
      x = screen.x - w;
      break;
    case AdPosition::BottomLeft:
      x = 0, y = screen.y - h;
      break;
    case AdPosition::BottomRight:
      x = screen.x - w, y = screen.y - h;
      break;
    case AdPosition::Center:
      y = (screen.y - h) * 0.5f;
      break;
  }
  return ScreenRect{x, y, w, h};
}

// Sized against the reference height, so the button keeps its share of the screen. At scale 1 on a
// 1920 wide screen it starts at x = 1780, leaving a margin of 30.
ScreenRect AdOverlay::closeButtonRect(glm::vec2 screen) {
  const float s = screen.y / RectTransform::kReference.y;
  const float size = 110.0f * s;
  return {screen.x - size - 30.0f * s, 30.0f * s, size, size};
}

// Returns whether the overlay took the tap. A full-screen advert takes every tap, so none reaches
// the banner or the caller's own handling beneath it.
bool AdOverlay::pointerDown(glm::vec2 p, glm::vec2 screen) {
  if (full_) {
    if (closeButtonRect(screen).contains(p)) {
      // A tap here before closing is allowed does nothing, and is not counted as a tap on the
      // advert. After this call `full_` may be empty or hold another advert.
      close();
    } else if (!full_->leftApp) {
      // Tapping the advert itself is a tap through to the advertiser.
      full_->leftApp = true;
      // `leftApp` is set before the call, so each advert reports this at most once, however often
      // it is tapped.
      if (full_->callbacks.leftApplication) full_->callbacks.leftApplication();
    }
    return true;
  }
  if (auto r = bannerRect(screen); r && r->contains(p)) {
    if (banner_->clicked) banner_->clicked();
    return true;
  }
  return false;
}

void AdOverlay::draw(ImDrawList& dl, ImFont* font, glm::vec2 screen) const {
  const float s = screen.y / RectTransform::kReference.y;
  if (auto r = bannerRect(screen)) {
    ImVec2 a(r->x, r->y), b(r->x + r->w, r->y + r->h);
    // ImGui takes the corner colours clockwise from the top left.
    dl.AddRectFilledMultiColor(a, b, IM_COL32(255, 196, 40, 255), IM_COL32(255, 120, 30, 255),
                               IM_COL32(230, 80, 20, 255), IM_COL32(250, 170, 30, 255));
    dl.AddRect(a, b, IM_COL32(255, 255, 255, 200), 0, 0, std::max(1.0f, 2.0f * s));
    ScreenRect top{r->x, r->y, r->w, r->h * 0.62f}, bottom{r->x, r->y + r->h * 0.58f, r->w, r->h * 0.38f};
    drawText(dl, font, r->h * 0.4f, top, "HARBOR MOTORS", 1, IM_COL32(40, 20, 0, 255), true);
    drawText(dl, font, r->h * 0.22f, bottom, "Tap for today's deals", 1, IM_COL32(60, 30, 0, 255), true);
    ScreenRect tag{r->x + 3, r->y + 2, r->h * 0.6f, r->h * 0.3f};
    drawText(dl, font, r->h * 0.22f, tag, "Ad", 0, IM_COL32(40, 20, 0, 220), false);
  }
  if (!full_) return;
  const bool interstitial = full_->spec.kind == FullScreenSpec::Kind::Interstitial;
  dl.AddRectFilledMultiColor({0, 0}, {screen.x, screen.y}, IM_COL32(18, 24, 60, 255), IM_COL32(60, 20, 80, 255),
                             IM_COL32(20, 60, 90, 255), IM_COL32(10, 16, 40, 255));
  ScreenRect title{0, screen.y * 0.28f, screen.x, 140.0f * s};
  drawText(dl, font, 110.0f * s, title, interstitial ? "SUPER RACER 3" : "HARBOR MOTORS", 1,
           IM_COL32(255, 220, 80, 255), true);
  ScreenRect sub{0, screen.y * 0.45f, screen.x, 80.0f * s};
  drawText(dl, font, 52.0f * s, sub, interstitial ? "Tap to install - free!" : "New cars in store every week", 1,
           IM_COL32(240, 240, 255, 255), true);
  // Said plainly: this is an advert, not part of the game and not a prize.
  ScreenRect tag{24.0f * s, 20.0f * s, 400.0f * s, 50.0f * s};
  drawText(dl, font, 36.0f * s, tag, "Advertisement", 0, IM_COL32(255, 255, 255, 180), true);
  const double t = elapsed();
  char buf[48];
  if (!interstitial) {
    // Progress of the video.
    float frac = static_cast<float>(std::clamp(t / kVideoLength, 0.0, 1.0));
    ImVec2 a(screen.x * 0.15f, screen.y * 0.7f), b(screen.x * 0.85f, screen.y * 0.7f + 16.0f * s);
    dl.AddRectFilled(a, b, IM_COL32(255, 255, 255, 60), 8.0f * s);
    dl.AddRectFilled(a, {a.x + (b.x - a.x) * frac, b.y}, IM_COL32(80, 200, 120, 255), 8.0f * s);
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only at the very end.
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(std::max(0.0, kVideoLength - t))));
    ScreenRect left{0, screen.y * 0.74f, screen.x, 60.0f * s};
    drawText(dl, font, 44.0f * s, left, buf, 1, IM_COL32(255, 255, 255, 220), true);
  }
  ScreenRect c = closeButtonRect(screen);
  // A video that cannot be skipped gets neither button nor countdown here; its progress bar
  // already shows the time left.
  if (canClose()) {
    dl.AddCircleFilled({c.x + c.w * 0.5f, c.y + c.h * 0.5f}, c.w * 0.5f, IM_COL32(0, 0, 0, 170), 40);
    drawText(dl, font, c.h * (interstitial ? 0.6f : 0.3f), c, interstitial ? "X" : "SKIP", 1,
             IM_COL32(255, 255, 255, 255), true);
  } else if (interstitial) {
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(kCloseAfter - t)));
    dl.AddCircle({c.x + c.w * 0.5f, c.y + c.h * 0.5f}, c.w * 0.5f, IM_COL32(255, 255, 255, 120), 40, 3.0f * s);
    drawText(dl, font, c.h * 0.5f, c, buf, 1, IM_COL32(255, 255, 255, 200), true);
  }
}

}  // namespace hc
