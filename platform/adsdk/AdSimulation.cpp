/*
 * Schedules the simulated ad network's delayed work and lets one full-screen advert at a time hold
 * the game. Work queued with after waits in tasks_ until a tick finds it due on the engine's
 * real-time clock. presentFullScreen wraps the caller's callbacks in guards before handing them to
 * the presenter, and the wrapped `ended` is what frees the screen again.
 */
#include "platform/adsdk/AdSimulation.h"

#include <algorithm>
#include <iterator>

#include "platform/adsdk/Advertisement.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/core/Engine.h"

namespace hc::adsdk {

const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "failed";
}

// The header declares the two services last, so every other member is ready when they receive this
// simulation, and they are destroyed before the rest.
AdSimulation::AdSimulation(Engine& engine)
    : engine_(engine),
      mobileAds_(std::make_unique<MobileAds>(*this)),
      advertisement_(std::make_unique<Advertisement>(*this)) {}

AdSimulation::~AdSimulation() {
  *alive_ = false;
  // An advert still up can no longer release the hold itself, since its `ended` returns early once
  // alive_ is gone.
  if (fullScreenBusy_) engine_.setHeld(Engine::Hold::Advert, false);
  tasks_.clear();
}

void AdSimulation::setFill(bool on) {
  fill_ = on;
  if (on) return;
  mobileAds_->expireLoaded();
  advertisement_->expireReady();
}

double AdSimulation::now() const { return engine_.realTime(); }

void AdSimulation::after(double delay, std::function<void()> task) {
  // A negative delay counts as zero. The sequence number keeps tasks with equal due times in the
  // order they were queued.
  tasks_.push_back({now() + std::max(0.0, delay), ++taskSeq_, std::move(task)});
}

void AdSimulation::tick() {
  if (tasks_.empty()) return;
  // The tiny margin keeps rounding from pushing a task that is due right now to the next tick.
  const double t = now() + 1e-9;
  // Take out what is due first: a task may schedule more (a retried placement load), which waits for a
  // later tick.
  auto split = std::stable_partition(tasks_.begin(), tasks_.end(), [t](const Task& k) { return k.due > t; });
  if (split == tasks_.end()) return;
  std::vector<Task> due(std::make_move_iterator(split), std::make_move_iterator(tasks_.end()));
  tasks_.erase(split, tasks_.end());
  // Due times 2.0 (seq 5), 1.5 (seq 7) and 2.0 (seq 3) run as seq 7, 3, 5.
  std::sort(due.begin(), due.end(),
            [](const Task& a, const Task& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  // Running from the local vector also lets a task call after, which may reallocate tasks_,
  // without upsetting this loop.
  for (auto& task : due) task.run();
}

AdSimulation::Showing AdSimulation::showing() const {
  // A full-screen advert hides any banner from the answer. fullScreenKind_ means something only
  // while one is up.
  if (fullScreenBusy_)
    return fullScreenKind_ == FullScreenSpec::Kind::Interstitial ? Showing::Interstitial : Showing::Video;
  return mobileAds_->bannerOnScreen() ? Showing::Banner : Showing::None;
}

const char* AdSimulation::showingName(Showing s) {
  switch (s) {
    case Showing::Banner:
      return "banner";
    case Showing::Interstitial:
      return "interstitial";
    case Showing::Video:
      return "video";
    case Showing::None:
      break;
  }
  return "none";
}

bool AdSimulation::presentFullScreen(const FullScreenSpec& spec, std::function<void()> started,
                                     std::function<void()> leftApplication, std::function<void(ShowResult)> ended) {
  // A refused advert runs none of its callbacks; the caller learns of it only from the false
  // result.
  if (fullScreenBusy_) return false;
  // The busy flag and the hold are set before the presenter is called, because it may end the
  // advert inside that call; set afterwards, they would stay on with nothing left to clear them.
  fullScreenBusy_ = true;
  fullScreenKind_ = spec.kind;
  engine_.setHeld(Engine::Hold::Advert, true);
  std::weak_ptr<bool> alive = alive_;
  // The presenter may call back at once or frames later, and must end a presentation only once.
  auto done = std::make_shared<bool>(false);
  FullScreenCallbacks cb;
  cb.started = [alive, done, started = std::move(started)] {
    if (!alive.expired() && !*done && started) started();
  };
  cb.leftApplication = [alive, done, left = std::move(leftApplication)] {
    if (!alive.expired() && !*done && left) left();
  };
  cb.ended = [this, alive, done, ended = std::move(ended)](ShowResult r) {
    if (alive.expired() || *done) return;
    *done = true;
    // The screen is freed before the caller's `ended` runs, so that callback can present another
    // advert straight away.
    fullScreenBusy_ = false;
    engine_.setHeld(Engine::Hold::Advert, false);
    if (ended) ended(r);
  };
  presenter_->presentFullScreen(spec, std::move(cb));
  return true;
}

}  // namespace hc::adsdk
