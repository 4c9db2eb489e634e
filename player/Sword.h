#pragma once
// The player's sword as a melee weapon: its hit volume is live between SwordOn and SwordOff, which the
// sword swing's animation events call. Whatever the volume touches reacts to its tag "Punch".
#include "platform/core/Component.h"

namespace hc {

class Sword : public Component {
 public:
  ObjectHandle sword;  // the hit volume

  void start() override;
  void SwordOn();
  void SwordOff();

  static void describe(TypeBuilder<Sword>& t);
};

}  // namespace hc
