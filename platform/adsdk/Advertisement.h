#pragma once
// The engine's advertising service, simulated: initialised once per run with a game identifier, it keeps
// its placements loaded on its own (each ready AdSimulation::loadDelay() real seconds after initialising,
// or after it was last shown, provided the network fills) and shows them full screen.
//
//   auto& ads = *engine.service<adsdk::Advertisement>();
//   if (!ads.isInitialized()) ads.initialize(gameId, testMode);
//   if (ads.isReady("rewardedVideo")) ads.show("rewardedVideo", [](adsdk::ShowResult r) { ... });
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/adsdk/AdTypes.h"

namespace hc::adsdk {

class AdSimulation;

class Advertisement {
 public:
  static constexpr const char* kDefaultPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  explicit Advertisement(AdSimulation& sim);

  // The first call initialises; later ones are ignored, as the service is initialised once per run.
  void initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  bool isReady() const { return isReady(kDefaultPlacement); }
  bool isReady(std::string_view placement) const;
  // Shows the default placement; the outcome is not reported.
  void show() { show(kDefaultPlacement, {}); }
  // Shows a placement; `result` gets the outcome once it ends (Failed at once when it is not ready).
  void show(std::string_view placement, std::function<void(ShowResult)> result);

  // The network went dry: every placement is unready and fetched again once adverts fill.
  void expireReady();

  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int showCount() const { return shows_; }

 private:
  struct Placement {
    bool rewarded = false;
    bool ready = false;
    uint64_t attemptGen = 0;
  };
  void scheduleLoad(const std::string& name);

  AdSimulation& sim_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  int shows_ = 0;
  std::map<std::string, Placement, std::less<>> placements_;
};

}  // namespace hc::adsdk
