#pragma once
// A hostage on a countdown of game time: when it runs out before every target is done, the mission fails.
#include "platform/core/Component.h"

namespace hc {

class Slider;

class Hostage2 : public Component {
 public:
  Handle<Slider> hSlider;
  float health = 30.0f;
  bool isDead = false;
  float totaltarget = 1.0f;

  void start() override;
  void update() override;
  static void describe(TypeBuilder<Hostage2>& t);
};

}  // namespace hc
