#pragma once
// Sparks where a car is hit: the component of the "Spark" effect template. Each copy removes itself a fixed
// lifetime (game time) after it was spawned, on its own schedule; it is not attached to what was hit.
#include "platform/core/Component.h"

namespace hc {

class Spark : public Component {
 public:
  static constexpr double kLifetime = 1.0;
  void awake() override;
  static void describe(TypeBuilder<Spark>&) {}
};

}  // namespace hc
