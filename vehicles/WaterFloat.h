#pragma once
// Keeps a body (a boat) afloat: inside a trigger volume tagged "Water" it is lifted by a constant
// acceleration along its own up axis and damped by a drag of 5; out of the water the drag is 0.05. There is
// no depth test: a level body rises until it leaves the top of the volume, falls back in, and so bobs at
// the surface.
#include "platform/core/Component.h"

namespace hc {

class WaterFloat : public Component {
 public:
  static constexpr float kWaterDrag = 5.0f;
  static constexpr float kAirDrag = 0.05f;

  float UpwardForce = 12.72f;  // lifting acceleration, units per second squared
  bool isInWater = false;

  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void fixedUpdate() override;

  static void describe(TypeBuilder<WaterFloat>& t);
};

}  // namespace hc
