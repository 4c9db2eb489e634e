#pragma once
// Blood where a character is hit: the component of the "Blood" effect template. Each copy removes itself a fixed
// lifetime (game time) after it was spawned, on its own schedule; it is not attached to what was hit.
#include "platform/core/Component.h"

namespace hc {

class Blood : public Component {
 public:
  static constexpr double kLifetime = 0.5;
  void awake() override;
  static void describe(TypeBuilder<Blood>&) {}
};

}  // namespace hc
