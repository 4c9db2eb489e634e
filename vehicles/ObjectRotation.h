#pragma once
// Spins its object about its own axes at (x, y, z) degrees per second of game time.
#include "platform/core/Component.h"

namespace hc {

class ObjectRotation : public Component {
 public:
  float x = 0.0f, y = 0.0f, z = 0.0f;

  void update() override;
  static void describe(TypeBuilder<ObjectRotation>& t);
};

}  // namespace hc
