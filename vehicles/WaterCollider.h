#pragma once
// Water the player may not wade into: the player touching this trigger volume restarts the scene. Anything
// else that falls in (a car, a crate) is left to sink.
#include "platform/core/Component.h"

namespace hc {

class WaterCollider : public Component {
 public:
  void onTriggerEnter(const Contact& c) override;
  static void describe(TypeBuilder<WaterCollider>&) {}
};

}  // namespace hc
