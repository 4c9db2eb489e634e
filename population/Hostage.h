#pragma once
// A hostage whose death fails the mission.
#include "platform/core/Component.h"

namespace hc {

class Hostage : public Component {
 public:
  bool isDead = false;
  void update() override;
  static void describe(TypeBuilder<Hostage>& t);
};

}  // namespace hc
