#pragma once
// The starting grant: a scene with a shop starts the player with 300 cash whenever the stored cash is
// 0 or below (a fresh installation, or everything spent).
#include "platform/core/Component.h"

namespace hc {

class Shop : public Component {
 public:
  static constexpr float kGrant = 300.0f;
  void start() override;
  static void describe(TypeBuilder<Shop>&) {}
};

}  // namespace hc
