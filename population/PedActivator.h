#pragma once
// Keeps a pedestrian switched on only while the player on foot or the car camera is near it, so that the
// city's far pedestrians cost no walking, animation or physics. It sits on an object of its own beside
// the pedestrian and follows it.
#include <cstdint>
#include <glm/vec3.hpp>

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
  // Where the activator stands, kept while neither it nor its pedestrian moves (a switched-off pedestrian
  // never does), so that the city's many far activators only measure two distances a frame.
  ObjectHandle placedFor_;
  uint64_t pedVersion_ = ~0ull, selfVersion_ = ~0ull;
  glm::vec3 here_{0.0f};
};

}  // namespace hc
