#pragma once
// The stolen bag: every bump of the player against it counts one mission target.
#include "platform/core/Component.h"

namespace hc {

class Bag : public Component {
 public:
  void onCollisionEnter(const Contact& c) override;
  static void describe(TypeBuilder<Bag>& t);
};

}  // namespace hc
