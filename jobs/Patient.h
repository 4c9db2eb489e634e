#pragma once
// A patient waiting for the ambulance: stands until an ambulance slower than 2 units/s is within reach of
// their trigger volume, then walks up to it; a faster ambulance in reach makes them stop and forget it.
#include "platform/core/Component.h"

namespace hc {

class Patient : public Component {
 public:
  bool ambDet = false;  // an ambulance slow enough to walk to is close by
  ObjectHandle amb;     // the ambulance to walk to

  static constexpr float kWalkUpSpeed = 2.0f;

  void onTriggerStay(const Contact& c) override;
  void update() override;

  static void describe(TypeBuilder<Patient>& t);
};

}  // namespace hc
