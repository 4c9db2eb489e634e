#pragma once
// A screen-space element pinned above a character in the world (a bar over a head). It removes itself
// once the character is gone.
#include "platform/core/Component.h"

namespace hc {

class HealthBar : public Component {
 public:
  ObjectHandle target;
  float position = 2.2f;

  void lateUpdate() override;
  static void describe(TypeBuilder<HealthBar>& t);
};

}  // namespace hc
