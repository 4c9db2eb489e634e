/*
 * Turns the horizontal distance covered each frame into a smoothed speed and picks one of three
 * animation states by it. The first position and the Animator handle are taken in start; each
 * update then measures, smooths, hands the speed to the Animator if a parameter is named, and
 * cross-fades only when the wanted state differs.
 */
#include "platform/animation/LocomotionAnimator.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Object.h"

namespace hc {

namespace {
constexpr float kSmoothing = 0.1f;  // seconds: a time constant, so one uneven frame does not flicker
constexpr float kTeleport = 20.0f;  // units in one frame: placed, not moved
}  // namespace

void LocomotionAnimator::describe(TypeBuilder<LocomotionAnimator>& t) {
  t.field("idleState", &LocomotionAnimator::idleState).field("walkState", &LocomotionAnimator::walkState);
  t.field("runState", &LocomotionAnimator::runState).field("walkSpeed", &LocomotionAnimator::walkSpeed);
  t.field("runSpeed", &LocomotionAnimator::runSpeed).field("parameter", &LocomotionAnimator::parameter);
}

void LocomotionAnimator::start() {
  Animator* a = object().get<Animator>();
  anim_ = a ? a->handleAs<Animator>() : Handle<Animator>{};
  last_ = transform().position();
  measured_ = true;
}

void LocomotionAnimator::update() {
  float step = dt();
  if (!(step > 0.0f)) return;  // paused: nothing moved, nothing to decide
  glm::vec3 now = transform().position();
  glm::vec3 d = now - last_;
  last_ = now;
  float moved = std::sqrt(d.x * d.x + d.z * d.z);
  // last_ already holds the new place, so the jump is dropped whole: speed_ stays as it was and
  // the next frame measures from here.
  if (moved > kTeleport) return;
  // A step of 0.1 s gives k of about 0.63 and 1/60 s about 0.15, so smoothing takes the same time
  // at any frame rate.
  float k = 1.0f - std::exp(-step / kSmoothing);
  speed_ += (moved / step - speed_) * k;

  Animator* a = anim_.get();
  if (!a) return;
  if (!parameter.empty()) a->SetFloat(parameter, speed_);
  const std::string& s = a->currentState();
  bool idle = s == idleState, walking = s == walkState, running = s == runState;
  if (!idle && !walking && !running) return;
  const std::string* want = &s;
  // The gap between limits stops flicker: with the defaults, walking starts above 0.4 and ends
  // below 0.2, running starts above 4 and ends below 3.6.
  if (idle && speed_ > walkSpeed)
    want = speed_ > runSpeed ? &runState : &walkState;
  else if (walking && speed_ > runSpeed)
    want = &runState;
  else if (walking && speed_ < 0.5f * walkSpeed)
    want = &idleState;
  else if (running && speed_ < 0.9f * runSpeed)
    want = speed_ < 0.5f * walkSpeed ? &idleState : &walkState;
  if (want != &s) a->CrossFade(*want, 0.1f);
}

}  // namespace hc
