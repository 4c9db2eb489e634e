#pragma once
// The scene's animation world: ticks every enabled Animator and ClipPlayer once a frame, after the
// components' update, with the frame's game-speed-scaled time step.
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Scene.h"

namespace hc {

class Animator;
class ClipPlayer;

class AnimationSystem : public SceneSystem {
 public:
  void frame(float dt) override;

  void add(Animator& a);
  void remove(Animator& a);
  void add(ClipPlayer& p);
  void remove(ClipPlayer& p);
  size_t animatorCount() const { return animatorsLive_; }

 private:
  template <class T>
  void compact(std::vector<Handle<T>>& list);
  std::vector<Handle<Animator>> animators_;
  std::vector<Handle<ClipPlayer>> players_;
  size_t animatorsLive_ = 0;
  bool dirty_ = false;
};

}  // namespace hc
