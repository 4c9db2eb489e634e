#include "platform/navigation/NavigationWorld.h"

#include "platform/core/Engine.h"
#include "platform/navigation/DetourBridge.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/parallel/JobPool.h"

namespace hc {

NavigationWorld::NavigationWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
  setUpFilter(impl_->filter, NavQueryFilter::Walker);
}

NavigationWorld::~NavigationWorld() = default;

void NavigationWorld::frame(float dt) {
  Impl& w = *impl_;
  // Agents destroyed without being disabled (their scene went away under them) give their slots back.
  for (size_t k = 0; k < w.order.size();) {
    AgentSlot& s = w.slots[static_cast<size_t>(w.order[k])];
    if (s.agent.get()) {
      ++k;
      continue;
    }
    leave(s);
    s = AgentSlot{};
    w.freeSlots.push_back(w.order[k]);
    w.order.erase(w.order.begin() + static_cast<std::ptrdiff_t>(k));
  }
  if (w.order.empty()) return;
  if (!w.mesh) {
    maybeBakeLazily();
    if (!w.mesh) return;
  }
  // Joins, moves from outside, settings and new destinations, in the order the agents were enabled; by
  // index, since joining may remake the crowd but never changes the list.
  for (size_t k = 0; k < w.order.size(); ++k) {
    AgentSlot& s = w.slots[static_cast<size_t>(w.order[k])];
    NavMeshAgent* a = s.agent.get();
    if (!a) continue;
    if (s.request != a->request()) {
      // A new destination, or the old one taken back.
      s.resting = false;  // its old path is of no use
      s.request = a->request();
      s.targetSent = s.targetSent && !a->wantsTarget();  // a new target is sent below; a reset is taken back
      s.targetFailed = false;
      s.arrived = false;
    }
    if (s.crowdIndex < 0)
      join(s, *a);
    else
      followOutsideMoves(s, *a);
    if (s.crowdIndex < 0) continue;
    if (a->wantsTarget() && !s.targetSent && !s.arrived) sendTarget(s, *a);
    if (!a->wantsTarget() && s.targetSent) {
      w.crowdOf(s)->resetMoveTarget(s.crowdIndex);
      s.targetSent = false;
    }
    const bool held = a->isStopped || a->speed <= 0.0f;
    if (s.resting && !held) wake(s);
    applyParams(s, *a);
    if (!s.resting && held) rest(s, *a);
  }
  if (dt <= 0.0f) return;
  throttle();
  syncGhosts();
  stepCrowds(dt);
  for (int i : w.order) {
    AgentSlot& s = w.slots[static_cast<size_t>(i)];
    if (NavMeshAgent* a = s.agent.get(); a && s.crowdIndex >= 0) writeBack(s, *a, dt);
  }
  for (int i : w.order) {
    AgentSlot& s = w.slots[static_cast<size_t>(i)];
    if (s.crowdIndex >= 0 && w.regions.size() > 1) migrate(s);
  }
}

}  // namespace hc
