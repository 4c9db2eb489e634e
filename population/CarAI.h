#pragma once
// A traffic car's driver: it heads for a road point picked at random with the car's lane agent (which takes
// it there along the lanes), and picks the next one when it comes within 10 units of it. Stopped by the
// player or a walker standing in its way, it sounds its horn.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"

namespace hc {

class LaneAgent;
class AudioSource;

class CarAI : public Component {
 public:
  Handle<LaneAgent> nm;
  std::vector<ObjectHandle> targets;
  bool reached = false;
  int currentTarget = 0;
  Handle<AudioSource> horn;  // found on the car when not set

  static constexpr float kReachDistance = 10.0f;
  // The horn sounds once a person has stood in the way this long, and again every so often while he stays.
  static constexpr float kHornAfter = 0.6f, kHornEvery = 3.0f;

  void start() override;
  void update() override;
  static void describe(TypeBuilder<CarAI>& t);

 private:
  void driveTo(int index);
  void honk();
  // The last measure that found the car farther than 10 units from its road point: while neither has moved
  // since (a car waiting, or asleep), it is not measured again.
  int farFrom_ = -1;
  uint64_t carVersion_ = 0, roadVersion_ = 0;
  double hornAt_ = -1e9;
  // Its own draws, seeded from the run's generator when it starts: how the traffic happens to go does not
  // move the run's other chances (a pickup's cash, a fare's destination).
  Random draws_;
};

}  // namespace hc
