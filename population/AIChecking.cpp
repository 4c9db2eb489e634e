/*
 * Each update picks the current waypoint and takes one step toward it: turn, move, set the walk
 * animation, then test for arrival. On arrival nextWaypoint changes counter, with isComplete
 * holding the direction: false going up the list, true coming back.
 */
#include "population/AIChecking.h"

#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/physics/CharacterController.h"
#include "population/Steering.h"

namespace hc {

namespace {
constexpr float kTurnRate = 5.0f;
// Compared with a squared distance, so arrival means within about 0.32 units.
constexpr float kArrivedSquared = 0.1f;
constexpr float kWalkParameter = 2.0f;
}  // namespace

void AIChecking::describe(TypeBuilder<AIChecking>& t) {
  t.field("Targets", &AIChecking::Targets)
      .field("moveSpeed", &AIChecking::moveSpeed)
      .field("isComplete", &AIChecking::isComplete)
      .field("gravity", &AIChecking::gravity)
      .field("counter", &AIChecking::counter);
}

void AIChecking::awake() {
  Animator* a = object().get<Animator>();
  // The animator may sit on a child model instead of on the walking object itself.
  if (!a) a = object().getInChildren<Animator>();
  anim = a ? a->handleAs<Animator>() : Handle<Animator>();
  auto* m = object().get<CharacterController>();
  mover_ = m ? m->handleAs<CharacterController>() : Handle<CharacterController>();
}

void AIChecking::start() {
  if (Animator* a = anim.get()) a->Play("Walk");
  counter = 0;
}

void AIChecking::update() {
  if (Targets.empty()) return;
  // An index outside the list, for instance after Targets was shortened, starts again at the first
  // waypoint.
  if (counter < 0 || counter >= static_cast<int>(Targets.size())) counter = 0;
  if (Object* target = Targets[static_cast<size_t>(counter)].get()) MoveTowardsTarget(*target);
}

void AIChecking::MoveTowardsTarget(Object& target) {
  Transform& t = transform();
  glm::vec3 offset = target.transform().position() - t.position();
  float dt = this->dt();
  // A zero offset has no direction to look along, so the rotation is then left alone; the
  // normalize below is guarded for the same reason.
  if (glm::dot(offset, offset) > 1e-12f)
    t.setRotation(steering::lerpRotation(t.rotation(), steering::lookRotation(offset), dt * kTurnRate));
  float squared = glm::dot(offset, offset);

  glm::vec3 velocity = squared > 1e-12f ? glm::normalize(offset) * moveSpeed : glm::vec3(0.0f);
  velocity.y -= gravity * dt;
  if (CharacterController* m = mover_.get()) m->Move(velocity * dt);
  if (Animator* a = anim.get()) a->SetFloat("speed", kWalkParameter);

  // Uses the distance measured before this frame's move, height included.
  if (squared < kArrivedSquared) nextWaypoint();
}

// With three waypoints counter runs 0, 1, 2, stays at 2 for one more arrival while isComplete
// turns true, then goes 1, 0, and climbs again.
void AIChecking::nextWaypoint() {
  const int last = static_cast<int>(Targets.size()) - 1;
  if (isComplete) {
    counter -= 1;
    if (counter <= 0) {
      counter = 0;
      isComplete = false;
    }
  } else if (counter >= last) {
    isComplete = true;
  } else {
    counter += 1;
  }
}

}  // namespace hc
