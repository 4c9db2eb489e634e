#pragma once
// A man running straight along +z at 3 units a second, for the chase missions.
#include "platform/core/Component.h"

namespace hc {

class RunningMan : public Component {
 public:
  static constexpr float kSpeed = 3.0f;
  void update() override;
  static void describe(TypeBuilder<RunningMan>& t);
};

}  // namespace hc
