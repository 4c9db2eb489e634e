#pragma once
// The advertising back end of this build: a simulation of an ad network that both the mobile advertising
// SDK (MobileAds) and the engine's advertising service (Advertisement) draw on. It lives for the whole
// run and ticks on real time from an engine frame hook, so adverts keep loading while the game speed is 0
// (pause menus ask for videos). Every callback runs on the game thread inside that tick, or inside the
// call that caused it.
//
// What the developer console controls (`ads fill on|off`, `ads result finished|skipped|failed`):
//   engine.service<adsdk::AdSimulation>()->setFill(false);
//   engine.service<adsdk::AdSimulation>()->setRewardedOutcome(adsdk::ShowResult::Skipped);
// By default every advert fills and rewarded videos are watched to the end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdPresenter.h"
#include "platform/adsdk/AdTypes.h"

namespace hc {
class Engine;
}

namespace hc::adsdk {

class MobileAds;
class Advertisement;

class AdSimulation {
 public:
  // Real seconds from a load to its loaded (or failed) event. Under a second, as on a good connection.
  static constexpr double kDefaultLoadDelay = 0.5;

  explicit AdSimulation(Engine& engine);
  ~AdSimulation();
  AdSimulation(const AdSimulation&) = delete;
  AdSimulation& operator=(const AdSimulation&) = delete;

  // --- the console's two controls
  // Whether the network has adverts to give. Turning it off also expires the adverts already fetched
  // (as a real network's adverts expire): loaded interstitials and the rewarded video are no longer loaded,
  // the engine service's placements are no longer ready; banners already on screen stay. While off, loads
  // fail with "No fill" and the engine service keeps trying until it is on again.
  void setFill(bool on);
  // How the next rewarded videos end (both services).
  void setRewardedOutcome(ShowResult r) { rewardedOutcome_ = r; }

  bool fill() const { return fill_; }
  ShowResult rewardedOutcome() const { return rewardedOutcome_; }
  double loadDelay() const { return loadDelay_; }
  void setLoadDelay(double seconds) { loadDelay_ = seconds < 0 ? 0 : seconds; }

  // The presenter that puts adverts on screen; null goes back to the headless one. The caller keeps a
  // presenter it sets alive until it sets another or the engine is gone.
  void setPresenter(AdPresenter* p) { presenter_ = p ? p : &headless_; }
  AdPresenter& presenter() { return *presenter_; }
  HeadlessAdPresenter& headlessPresenter() { return headless_; }

  MobileAds& mobileAds() { return *mobileAds_; }
  Advertisement& advertisement() { return *advertisement_; }

  // --- for the two services
  double now() const;
  // Runs `task` on the first tick at least `delay` real seconds from now.
  void after(double delay, std::function<void()> task);
  // Runs what is due; called once per frame.
  void tick();
  size_t pendingTasks() const { return tasks_.size(); }

  // Only one full-screen advert covers the screen at a time. While it does, the game is held
  // (Engine::Hold::Advert: no game frame runs, the game's sound is muted) until the player closes it.
  bool fullScreenBusy() const { return fullScreenBusy_; }
  // What the player sees of the adverts now: a full-screen one, else a banner, else none (the console's `ads`).
  enum class Showing { None, Banner, Interstitial, Video };
  Showing showing() const;
  static const char* showingName(Showing s);  // "none", "banner", "interstitial", "video"
  // Presents a full-screen advert; `ended` runs once. False (and nothing shown) while another is up.
  bool presentFullScreen(const FullScreenSpec& spec, std::function<void()> started,
                         std::function<void()> leftApplication, std::function<void(ShowResult)> ended);

 private:
  struct Task {
    double due;
    uint64_t seq;
    std::function<void()> run;
  };

  Engine& engine_;
  bool fill_ = true;
  ShowResult rewardedOutcome_ = ShowResult::Finished;
  double loadDelay_ = kDefaultLoadDelay;
  HeadlessAdPresenter headless_;
  AdPresenter* presenter_ = &headless_;
  std::vector<Task> tasks_;
  uint64_t taskSeq_ = 0;
  bool fullScreenBusy_ = false;
  FullScreenSpec::Kind fullScreenKind_ = FullScreenSpec::Kind::Interstitial;  // while busy
  // Presenter callbacks hold this weakly, so one called after the simulation is gone does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<MobileAds> mobileAds_;
  std::unique_ptr<Advertisement> advertisement_;
};

}  // namespace hc::adsdk
