#pragma once
// Water the player may not wade into: the player touching this trigger volume restarts the scene. Anything
// else that falls in (a car, a crate) is left to sink. Before the restart the player is told what happened:
// `message` (may be none) is shown for `delay` seconds of game time, and then the scene starts again.
#include "platform/core/Component.h"

namespace hc {

class WaterCollider : public Component {
 public:
  ObjectHandle message;  // "You fell into the harbour", inactive until then
  float delay = 2.0f;

  void start() override;
  void onTriggerEnter(const Contact& c) override;
  static void describe(TypeBuilder<WaterCollider>& t);

 private:
  Routine restartSoon();
  bool falling_ = false;
};

}  // namespace hc
