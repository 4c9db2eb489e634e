#pragma once
// Lets a figure's legs follow how fast it really moves: measures the object's speed over the ground each
// frame (whatever moves it: a character mover, a navigation agent, a script) and, while its Animator is
// in one of the locomotion states, plays idle, walk or run to match. Attacks, hits, death and sitting are
// left alone: it only switches among the three, and only while one of them is playing.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class Animator;

class LocomotionAnimator : public Component {
 public:
  std::string idleState = "Idle", walkState = "Walk", runState = "Run";
  float walkSpeed = 0.4f;  // units/s over the ground above which it walks (it stops below half of it)
  float runSpeed = 4.0f;   // and above which it runs (it walks again below 90% of it)
  std::string parameter;   // an Animator float set to the speed each frame; empty: none

  float groundSpeed() const { return speed_; }

  void start() override;
  void update() override;
  static void describe(TypeBuilder<LocomotionAnimator>& t);

 private:
  Handle<Animator> anim_;
  glm::vec3 last_{0.0f};
  float speed_ = 0.0f;
  bool measured_ = false;
};

}  // namespace hc
