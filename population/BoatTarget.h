#pragma once
// A target on the water for the boat missions (a signal buoy): shot or struck `hits` times, it counts one
// objective for the boat mission's screen (and one target for the mission manager) and sinks out of sight.
#include "platform/core/Component.h"

namespace hc {

class BoatTarget : public Component {
 public:
  int hits = 1;         // blows or shots it takes
  bool isDown = false;  // counted

  static constexpr float kSinkDepth = 5.0f;
  static constexpr double kSinkTime = 1.5;

  void ApplyDamage(float damage);
  void onTriggerEnter(const Contact& c) override;
  static void describe(TypeBuilder<BoatTarget>& t);

 private:
  void hit();
  Routine sink();
  int taken_ = 0;
};

}  // namespace hc
