#pragma once
// Marks a taxi of a story mission: each drop-off counts one mission target, and no next passenger is called.
#include "platform/core/Component.h"

namespace hc {

class PickNDrop : public Component {
 public:
  static void describe(TypeBuilder<PickNDrop>&) {}
};

}  // namespace hc
