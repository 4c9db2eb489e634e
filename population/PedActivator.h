#pragma once
// Keeps a pedestrian switched on only while the player on foot or the car camera is near it, so that the
// city's far pedestrians cost no walking, animation or physics. It sits on an object of its own beside
// the pedestrian and follows it.
#include "platform/core/Component.h"

namespace hc {

class PedActivator : public Component {
 public:
  ObjectHandle carCamera;
  ObjectHandle player;
  ObjectHandle ped;
  bool nearCar = false;
  bool nearPlayer = false;
  float carDistance = 0.0f;
  float playerDistance = 0.0f;

  void update() override;
  static void describe(TypeBuilder<PedActivator>& t);

  static constexpr float kViewDistance = 80.0f;

 private:
  float viewDistance = kViewDistance;
};

}  // namespace hc
