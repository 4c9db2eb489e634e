#pragma once
// A taxi destination (tagged "Dest", with a trigger volume): it switches itself off when a taxi drives in.
#include "platform/core/Component.h"

namespace hc {

class Destination : public Component {
 public:
  void onTriggerEnter(const Contact& c) override;
  static void describe(TypeBuilder<Destination>&) {}
};

}  // namespace hc
