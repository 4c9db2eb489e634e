#pragma once
// The health slider of the on-screen display: it shows the life of the player's Ped.
#include "platform/core/Component.h"

namespace hc {

class Slider;

class PlayerHealth : public Component {
 public:
  Handle<Slider> healthSlider;

  void update() override;
  static void describe(TypeBuilder<PlayerHealth>& t);
};

}  // namespace hc
