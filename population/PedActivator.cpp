/*
 * Activators enter and leave the scene's list as they are enabled and disabled. Each frame works
 * on a copy of that list: measure() runs first, possibly on several threads, and notes in each
 * activator what has to change; apply() then carries it out on the calling thread. Scene changes
 * belong in apply().
 */
#include "population/PedActivator.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/parallel/JobPool.h"

namespace hc {

namespace {
const NameKey kPlayer("Player"), kCarCamera("MoxMainCamera");
}

void PedActivator::describe(TypeBuilder<PedActivator>& t) {
  t.field("carCamera", &PedActivator::carCamera)
      .field("player", &PedActivator::player)
      .field("ped", &PedActivator::ped)
      .field("nearCar", &PedActivator::nearCar)
      .field("nearPlayer", &PedActivator::nearPlayer)
      .field("carDistance", &PedActivator::carDistance)
      .field("playerDistance", &PedActivator::playerDistance);
}

void PedActivator::onEnable() {
  if (auto* all = scene().system<PedActivators>()) all->add(*this);
}

void PedActivator::onDisable() {
  if (auto* all = scene().system<PedActivators>()) all->remove(*this);
}

// Runs at the same time as other activators' measure(), so it may write only this activator's own
// members.
bool PedActivator::measure(Object* p, Object* cam) {
  player = p ? p->handle() : ObjectHandle{};
  carCamera = cam ? cam->handle() : ObjectHandle{};

  Object* walker = ped.get();
  const Transform& self = transform();
  const uint64_t pedVersion = walker ? walker->transform().version() : 0;
  move_ = false;
  // The position is read again only when the pedestrian handle or either transform's version
  // differs from what was last seen.
  if (!(placedFor_ == ped) || pedVersion != pedVersion_ || self.version() != selfVersion_) {
    here_ = walker ? walker->transform().position() : self.position();
    move_ = walker != nullptr;
    placedFor_ = ped;
    pedVersion_ = pedVersion;
    selfVersion_ = self.version();
  }
  const glm::vec3 here = here_;

  if (cam) carDistance = glm::distance(here, cam->transform().position());
  if (p) playerDistance = glm::distance(here, p->transform().position());
  // A distance keeps its old value while its object is missing, so the pointer has to be tested as
  // well.
  nearCar = cam && carDistance <= viewDistance && cam->activeInHierarchy();
  nearPlayer = p && playerDistance <= viewDistance && p->activeInHierarchy();

  want_ = nearCar || nearPlayer;
  switch_ = walker && walker->activeSelf() != want_;
  return move_ || switch_;
}

void PedActivator::apply() {
  if (move_) {
    transform().setPosition(here_);
    // Moving changes the activator's own version; without recording it here, the next measure()
    // would take this move for a new one.
    selfVersion_ = transform().version();
  }
  if (switch_)
    if (Object* walker = ped.get()) walker->setActive(want_);
  move_ = switch_ = false;
}

void PedActivators::add(PedActivator& a) {
  if (a.listed_ >= 0) return;
  a.listed_ = static_cast<int>(list_.size());
  list_.push_back(&a);
}

void PedActivators::remove(PedActivator& a) {
  if (a.listed_ < 0) return;
  // The last one takes its place: the order stays the same from run to run, whatever the threads.
  PedActivator* last = list_.back();
  // Removing B from A, B, C, D leaves A, D, C. If the activator is itself the last, it is written
  // over itself, so its index must be reset to -1 after this.
  list_[static_cast<size_t>(a.listed_)] = last;
  last->listed_ = a.listed_;
  list_.pop_back();
  a.listed_ = -1;
}

void PedActivators::frame(float) {
  if (list_.empty() || scene_.shuttingDown()) return;
  // Applying can add to or remove from list_, so the frame walks a copy.
  running_ = list_;
  const size_t n = running_.size();
  // Both divisions round up: 3000 activators make 12 jobs of 250, while 2999 stay in a single job.
  const size_t jobs = n < kSpreadFrom ? 1 : (n + kPerJob - 1) / kPerJob;
  const size_t per = (n + jobs - 1) / jobs;
  if (todo_.size() < jobs) todo_.resize(jobs);
  // Every activator looks for the same two objects, and nothing changes while they measure.
  Object* p = scene_.findWithTag(kPlayer);
  Object* cam = scene_.find(kCarCamera);
  auto measure = [&](size_t job) {
    std::vector<PedActivator*>& todo = todo_[job];
    todo.clear();
    const size_t end = std::min(n, (job + 1) * per);
    for (size_t i = job * per; i < end; ++i)
      if (running_[i]->measure(p, cam)) todo.push_back(running_[i]);
  };
  if (jobs == 1)
    measure(0);
  else
    JobPool::of(scene_.engine()).run(jobs, measure);
  // Switching pedestrians runs their hooks, which may switch activators on or off: those that went off
  // are struck from this frame's list, those that came on wait for the next frame.
  for (size_t job = 0; job < jobs; ++job)
    for (PedActivator*& a : todo_[job])
      if (a && a->listed_ >= 0) a->apply();
  running_.clear();
}

}  // namespace hc
