#pragma once
// How fast a job car met what it touched. A collision is reported after the physics step that resolved it,
// when a fare's solid capsule has already stopped the car, so the speed read then is the speed after the
// impact. The car samples its speed before each step; the approach speed is the faster of that sample and
// the speed now (a car pushed between steps, as a test does, is judged by its speed now).
#include <algorithm>

#include "platform/physics/RigidBody.h"

namespace hc::jobs {

class ApproachSpeed {
 public:
  void sample(const RigidBody* body) { before_ = body ? body->speed() : 0.0f; }
  float at(const RigidBody* body) const { return std::max(before_, body ? body->speed() : 0.0f); }

 private:
  float before_ = 0.0f;
};

}  // namespace hc::jobs
