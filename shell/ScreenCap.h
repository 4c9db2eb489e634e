#pragma once
// Saves a numbered screenshot when Return is pressed.
#include "platform/core/Component.h"

namespace hc {

class ScreenCap : public Component {
 public:
  static constexpr int kSupersize = 10;
  void update() override;
  static void describe(TypeBuilder<ScreenCap>&) {}
};

}  // namespace hc
