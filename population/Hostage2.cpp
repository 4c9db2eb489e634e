/*
 * Drains health by the frame time, mirrors it on the slider and, at zero, plays the death
 * animation and settles the mission once.
 */
#include "population/Hostage2.h"

#include "missions/contract/MissionStatics.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void Hostage2::describe(TypeBuilder<Hostage2>& t) {
  t.field("hSlider", &Hostage2::hSlider)
      .field("health", &Hostage2::health)
      .field("isDead", &Hostage2::isDead)
      .field("totaltarget", &Hostage2::totaltarget);
}

void Hostage2::start() {
  if (Slider* s = hSlider.get()) s->maxValue = health;
  isDead = false;
}

void Hostage2::update() {
  if (isDead) return;
  // Health is counted in seconds, so 30 lasts 30 seconds of dt().
  health -= dt();
  if (Slider* s = hSlider.get()) s->setValue(health);
  if (health > 0.0f) return;
  isDead = true;
  Animator* a = object().get<Animator>();
  if (!a) a = object().getInChildren<Animator>();
  if (a) a->Play("Dead");
  auto& missions = engine().statics<MissionsManagerStatics>();
  // Checked only at expiry; with totaltarget 1 and one achieved, 1 > 1 is false and nothing fails.
  if (totaltarget > missions.targetAchieved) missions.fail(MissionFailure::HostageTimeUp);
}

}  // namespace hc
