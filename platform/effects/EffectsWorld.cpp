/*
 * Keeps handles to the enabled emitters and steps them each frame. An emitter stores its own index
 * in slot_, so remove can blank its entry directly; frame later closes the gaps and renumbers the
 * survivors in order.
 */
#include "platform/effects/EffectsWorld.h"

#include "platform/effects/ParticleSystem.h"

namespace hc {

void EffectsWorld::add(ParticleSystem& p) {
  if (p.slot_ >= 0) return;
  p.slot_ = static_cast<int>(emitters_.size());
  emitters_.push_back(p.handleAs<ParticleSystem>());
}

void EffectsWorld::remove(ParticleSystem& p) {
  if (p.slot_ < 0) return;
  emitters_[static_cast<size_t>(p.slot_)] = {};
  p.slot_ = -1;
  dirty_ = true;
}

void EffectsWorld::frame(float dt) {
  for (size_t i = 0; i < emitters_.size(); ++i)
    if (ParticleSystem* p = emitters_[i].get()) p->step(dt);
  if (!dirty_) return;
  size_t out = 0;
  for (size_t i = 0; i < emitters_.size(); ++i) {
    ParticleSystem* p = emitters_[i].get();
    if (!p) continue;
    p->slot_ = static_cast<int>(out);
    // With entries A, none, C, the last moves from index 2 to 1 and its slot_ becomes 1.
    emitters_[out++] = emitters_[i];
  }
  emitters_.resize(out);
  dirty_ = false;
}

size_t EffectsWorld::liveParticles() const {
  size_t n = 0;
  for (const auto& h : emitters_)
    if (const ParticleSystem* p = h.get()) n += p->particles().size();
  return n;
}

}  // namespace hc
