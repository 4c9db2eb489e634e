#pragma once
// A screen that holds the game still while it is up: from its first activation until Hide.
#include "platform/core/Component.h"

namespace hc {

class SSMC : public Component {
 public:
  void start() override;
  void Hide();
  static void describe(TypeBuilder<SSMC>& t);
};

}  // namespace hc
