#pragma once
// Spins a traffic car's wheel models in step with the car's speed.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class RigidBody;

class AIWheels : public Component {
 public:
  std::vector<ObjectHandle> wheels;

  void start() override;
  void update() override;
  static void describe(TypeBuilder<AIWheels>& t);

  // Degrees a wheel turns in one frame per unit per second of the car's speed.
  static constexpr float kDegreesPerSpeed = 10.0f;

 private:
  Handle<RigidBody> body_;
};

}  // namespace hc
