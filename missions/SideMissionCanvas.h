#pragma once
// A side mission's screen that the player closes: Hide hides the canvas it sits on.
#include "platform/core/Component.h"

namespace hc {

class SideMissionCanvas : public Component {
 public:
  void Hide();
  static void describe(TypeBuilder<SideMissionCanvas>& t);
};

}  // namespace hc
