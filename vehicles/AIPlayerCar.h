#pragma once
// On a traffic car that the player can take over: the button beside it swaps it for its parked drivable
// twin (a child, inactive until then), leaves the traffic car's driver standing at the twin's get-out point
// and removes the traffic car. The player then gets in the twin as into any parked car.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class AIPlayerCar : public Component {
 public:
  static constexpr float kLift = 0.8f;  // the twin is put this far above the traffic car

  // --- designer-set
  ObjectHandle PlayerCar;                    // the drivable twin: MoxEnterExitCar, rigid body, "GetOutPosition"
  std::vector<ObjectHandle> wheelTransform;  // the traffic car's wheel meshes

  void awake() override;
  void fixedUpdate() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;

  // Named message "GetInAI": the take-over.
  void GetInAI();

  static void describe(TypeBuilder<AIPlayerCar>& t);
};

}  // namespace hc
