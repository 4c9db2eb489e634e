#pragma once
// A taxi passenger: stands at the kerb until a taxi slower than 2 units/s is within reach of their trigger
// volume, then walks up to it (and goes on walking after it, even once it has left the volume).
#include "platform/core/Component.h"

namespace hc {

class Passanger : public Component {
 public:
  bool taxiDet = false;  // a taxi slow enough to walk to is close by
  ObjectHandle taxi;     // the taxi to walk to

  static constexpr float kWalkUpSpeed = 2.0f;

  void onTriggerStay(const Contact& c) override;
  void update() override;

  static void describe(TypeBuilder<Passanger>& t);
};

}  // namespace hc
