#pragma once
// The driver figure a taken or wrecked car leaves behind; it is gone two seconds later.
#include "platform/core/Component.h"

namespace hc {

class TempAI : public Component {
 public:
  static constexpr double kLifetime = 2.0;
  void start() override;
  static void describe(TypeBuilder<TempAI>& t);
};

}  // namespace hc
