/*
 * Replays the run state, resets the heading and advances the position every frame, scaled by frame
 * time.
 */
#include "population/RunningMan.h"

#include "platform/animation/Animator.h"
#include "platform/core/Object.h"

namespace hc {

void RunningMan::describe(TypeBuilder<RunningMan>&) {}

void RunningMan::update() {
  Animator* a = object().get<Animator>();
  if (!a) a = object().getInChildren<Animator>();
  if (a) a->Play("Run");
  Transform& t = transform();
  // The identity rotation comes before forward() is read, so that a knock cannot bend his course.
  t.setRotation(glm::quat(1, 0, 0, 0));
  t.setPosition(t.position() + t.forward() * kSpeed * dt());
}

}  // namespace hc
