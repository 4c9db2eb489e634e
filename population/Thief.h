#pragma once
// The thief of the bag missions: when he dies his bag falls loose into the street.
#include "platform/core/Component.h"

namespace hc {

class Thief : public Component {
 public:
  ObjectHandle bag;
  bool isDead = false;

  void start() override;
  void update() override;
  // Lets the bag go at once (for content events).
  void DropBag();
  static void describe(TypeBuilder<Thief>& t);
};

}  // namespace hc
