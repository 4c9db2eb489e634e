#pragma once
// The car of a stunt run: each "StuntTarget" gate it drives through counts one mission target (the gate
// goes); each bump into a "TrafficCone" throws sparks and fails the run one second later.
#include "platform/core/Component.h"

namespace hc {

class StuntCar : public Component {
 public:
  static constexpr double kFailDelay = 1.0;
  void onTriggerEnter(const Contact& c) override;
  void onCollisionEnter(const Contact& c) override;
  static void describe(TypeBuilder<StuntCar>&) {}

 private:
  Routine failLater();
};

}  // namespace hc
