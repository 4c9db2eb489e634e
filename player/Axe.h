#pragma once
// The player's axe as a melee weapon: its hit volume is live between AxeOn and AxeOff, which the
// axe swing's animation events call. Whatever the volume touches reacts to its tag "Punch".
#include "platform/core/Component.h"

namespace hc {

class Axe : public Component {
 public:
  ObjectHandle axe;  // the hit volume

  void start() override;
  void AxeOn();
  void AxeOff();

  static void describe(TypeBuilder<Axe>& t);
};

}  // namespace hc
