#pragma once
// A traffic car's driver: it heads for a road point picked at random with the car's navigation agent, and
// picks the next one when it comes within 10 units of it.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class NavMeshAgent;

class CarAI : public Component {
 public:
  Handle<NavMeshAgent> nm;
  std::vector<ObjectHandle> targets;
  bool reached = false;
  int currentTarget = 0;

  static constexpr float kReachDistance = 10.0f;

  void start() override;
  void update() override;
  static void describe(TypeBuilder<CarAI>& t);

 private:
  void driveTo(int index);
  // The last measure that found the car farther than 10 units from its road point: while neither has moved
  // since (a car waiting, or asleep), it is not measured again.
  int farFrom_ = -1;
  uint64_t carVersion_ = 0, roadVersion_ = 0;
};

}  // namespace hc
