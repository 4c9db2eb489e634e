#pragma once
// The boatsman of the gang missions: his death is one kill for the mission's counter.
#include "platform/core/Component.h"

namespace hc {

class Boatsman : public Component {
 public:
  bool isDead = false;
  void update() override;
  static void describe(TypeBuilder<Boatsman>& t);
};

}  // namespace hc
