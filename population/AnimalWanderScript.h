#pragma once
// An animal that wanders: every few seconds it picks a heading a little to either side of the last one
// and turns smoothly toward it while walking forward with its character mover.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hc {

class CharacterController;

class AnimalWanderScript : public Component {
 public:
  float speed = 5.0f;
  float directionChangeInterval = 1.0f;
  float maxHeadingChange = 30.0f;

  void awake() override;
  void update() override;

  // Picks the next heading within maxHeadingChange of the current one, kept inside [0, 360].
  void NewHeadingRoutine();

  float currentHeading() const { return heading; }
  void setHeading(float h) { heading = h; }
  glm::vec3 target() const { return targetRotation; }

  static void describe(TypeBuilder<AnimalWanderScript>& t);

 private:
  Routine NewHeading();

  Handle<CharacterController> controller;
  float heading = 0.0f;
  glm::vec3 targetRotation{0.0f};
};

}  // namespace hc
