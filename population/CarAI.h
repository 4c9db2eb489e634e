#pragma once
// A traffic car's driver: it heads for a road point picked at random with the car's navigation agent, and
// picks the next one when it comes within 10 units of it.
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
};

}  // namespace hc
