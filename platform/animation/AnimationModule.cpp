/*
 * Connects animation to the engine: component types go into the registry, and a factory gives each
 * scene the system that Animator looks up when enabled and without which it is not ticked.
 */
#include "platform/animation/AnimationModule.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/LocomotionAnimator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerAnimationComponents(ComponentRegistry& r) {
  r.add<Animator>("Animator");
  r.add<ClipPlayer>("ClipPlayer");
  r.add<LocomotionAnimator>("LocomotionAnimator");
}

void installAnimation(Engine& engine) {
  engine.addSceneSystemFactory([](Scene& s) { s.addSystem(std::make_unique<AnimationSystem>()); });
}

}  // namespace hc
