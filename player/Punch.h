#pragma once
// The player's fists: their hit volume is live between PunchOn and PunchOff, which the punch
// animation's events call. Whatever the volume touches reacts to its tag "Punch".
#include "platform/core/Component.h"

namespace hc {

class Punch : public Component {
 public:
  ObjectHandle punch;  // the hit volume

  void start() override;
  void PunchOn();
  void PunchOff();

  static void describe(TypeBuilder<Punch>& t);
};

}  // namespace hc
