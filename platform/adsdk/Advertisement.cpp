/*
 * Keeps two placements stocked with simulated adverts and plays them full screen. Initialising
 * queues a delayed fetch per placement on the simulation, and that task marks the placement ready
 * or queues another try. Showing spends the ready advert and starts fetching its replacement
 * before the presentation begins, then hands the outcome to the caller's callback.
 */
#include "platform/adsdk/Advertisement.h"

#include "platform/adsdk/AdSimulation.h"

namespace hc::adsdk {

Advertisement::Advertisement(AdSimulation& sim) : sim_(sim) {
  placements_[kDefaultPlacement] = Placement{false};
  placements_[kRewardedPlacement] = Placement{true};
}

void Advertisement::initialize(const std::string& gameId, bool testMode) {
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  for (auto& [name, p] : placements_) scheduleLoad(name);
}

void Advertisement::expireReady() {
  if (!initialized_) return;
  for (auto& [name, p] : placements_)
    if (p.ready) {
      p.ready = false;
      scheduleLoad(name);
    }
}

bool Advertisement::isReady(std::string_view placement) const {
  auto it = placements_.find(placement);
  return initialized_ && it != placements_.end() && it->second.ready;
}

// The service fetches a placement's next advert on its own, and keeps trying while the network has none.
void Advertisement::scheduleLoad(const std::string& name) {
  // A later call raises attemptGen, so a task queued earlier finds a different number and stops.
  // This leaves one live chain of retries per placement.
  const uint64_t gen = ++placements_[name].attemptGen;
  sim_.after(sim_.loadDelay(), [this, name, gen] {
    Placement& p = placements_[name];
    if (p.attemptGen != gen || p.ready) return;
    if (sim_.fill())
      p.ready = true;
    else
      scheduleLoad(name);
  });
}

void Advertisement::show(std::string_view placement, std::function<void(ShowResult)> result) {
  auto it = placements_.find(placement);
  // When another full-screen advert is up, the caller gets Failed but the ready advert is not
  // spent, so it can be shown later.
  if (!isReady(placement) || sim_.fullScreenBusy()) {
    if (result) result(ShowResult::Failed);
    return;
  }
  Placement& p = it->second;
  p.ready = false;
  ++shows_;
  std::string name = it->first;
  scheduleLoad(name);
  FullScreenSpec spec;
  spec.kind = p.rewarded ? FullScreenSpec::Kind::RewardedVideo : FullScreenSpec::Kind::Video;
  spec.adUnit = name;
  spec.skippable = true;
  spec.scripted = p.rewarded ? sim_.rewardedOutcome() : ShowResult::Finished;
  sim_.presentFullScreen(spec, {}, {}, [result = std::move(result)](ShowResult r) {
    if (result) result(r);
  });
}

}  // namespace hc::adsdk
