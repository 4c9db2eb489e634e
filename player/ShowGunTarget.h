#pragma once
// The marker above an enemy's head that shows while the player's aiming ray is on a living enemy.
#include "platform/core/Component.h"

namespace hc {

class ShowGunTarget : public Component {
 public:
  ObjectHandle pointer;

  void update() override;
  void ShowTargetPointer();

  static void describe(TypeBuilder<ShowGunTarget>& t);
};

}  // namespace hc
