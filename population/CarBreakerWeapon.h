#pragma once
// The car-breaking mission's weapon check: a warning shows while the axe ("Item2") is not the selected
// weapon, and the mission's attack button swings the axe only when it is.
#include "platform/core/Component.h"

namespace hc {

class Animator;

class CarBreakerWeapon : public Component {
 public:
  ObjectHandle wText;  // the warning text
  bool correctWeapon = false;

  void start() override;
  void update() override;
  void Attack();

  static void describe(TypeBuilder<CarBreakerWeapon>& t);

 private:
  ObjectHandle player;
  Handle<Animator> anim;
};

}  // namespace hc
