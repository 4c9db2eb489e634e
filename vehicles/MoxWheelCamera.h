#pragma once
// The wheel-camera slot of the car camera set-up: a marker type with no behaviour of its own.
#include "platform/core/Component.h"

namespace hc {

class MoxWheelCamera : public Component {
 public:
  static void describe(TypeBuilder<MoxWheelCamera>&) {}
};

}  // namespace hc
