#pragma once
// A marker for traffic cones; it has no behaviour of its own.
#include "platform/core/Component.h"

namespace hc {

class Cone : public Component {
 public:
  static void describe(TypeBuilder<Cone>&) {}
};

}  // namespace hc
