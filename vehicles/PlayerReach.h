#pragma once
// The player's reach of cars: a trigger with a body of its own under the player, so that what looks for
// the player by his tag (cash, markers, water) never sees it, while a car's trigger that it touches is in
// reach. It passes those contacts to the player's MoxEnterExitCamera.
#include "platform/core/Component.h"

namespace hc {

class MoxEnterExitCamera;

class PlayerReach : public Component {
 public:
  void onTriggerStay(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;

  static void describe(TypeBuilder<PlayerReach>&) {}

 private:
  MoxEnterExitCamera* owner() const;
};

}  // namespace hc
