#pragma once
// The stolen bag: every bump of the player against it counts one mission target. A push keeps breaking
// and making the contact as the bag slides ahead of the player; contacts less than `kTouchGap` seconds of
// game time after the last one are the same bump.
#include "platform/core/Component.h"

namespace hc {

class Bag : public Component {
 public:
  static constexpr double kTouchGap = 0.5;

  void onCollisionEnter(const Contact& c) override;
  static void describe(TypeBuilder<Bag>& t);

 private:
  double lastContact_ = -1e9;
};

}  // namespace hc
