/*
 * Keeps handles to the enabled animators and clip players and ticks them each frame, animators
 * first. Each component stores its index in the list, so removal is a direct write. Removal only
 * blanks the entry, and the lists are packed after both loops.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"

namespace hc {

void AnimationSystem::add(Animator& a) {
  if (a.systemSlot_ >= 0) return;
  a.systemSlot_ = static_cast<int>(animators_.size());
  animators_.push_back(a.handleAs<Animator>());
  ++animatorsLive_;
}

// Erasing here would shift later entries, leaving their stored slots wrong and making a running
// frame loop skip one.
void AnimationSystem::remove(Animator& a) {
  if (a.systemSlot_ < 0) return;
  animators_[static_cast<size_t>(a.systemSlot_)] = {};
  a.systemSlot_ = -1;
  --animatorsLive_;
  dirty_ = true;
}

void AnimationSystem::add(ClipPlayer& p) {
  if (p.systemSlot_ >= 0) return;
  p.systemSlot_ = static_cast<int>(players_.size());
  players_.push_back(p.handleAs<ClipPlayer>());
}

void AnimationSystem::remove(ClipPlayer& p) {
  if (p.systemSlot_ < 0) return;
  players_[static_cast<size_t>(p.systemSlot_)] = {};
  p.systemSlot_ = -1;
  dirty_ = true;
}

template <class T>
void AnimationSystem::compact(std::vector<Handle<T>>& list) {
  // Packs live handles forward in order and renumbers their slots: with [A, empty, B], B moves
  // from slot 2 to slot 1.
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    T* t = list[i].get();
    if (!t) continue;
    t->systemSlot_ = static_cast<int>(out);
    list[out++] = list[i];
  }
  list.resize(out);
}

void AnimationSystem::frame(float dt) {
  // Indexing, not iterating: an event may wake new animated objects, which join at the end.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i].get()) a->tick(a->unscaledTime ? a->engine().unscaledDeltaTime() : dt);
  for (size_t i = 0; i < players_.size(); ++i)
    if (ClipPlayer* p = players_[i].get()) p->tick(dt);
  if (dirty_) {
    compact(animators_);
    compact(players_);
    dirty_ = false;
  }
}

}  // namespace hc
