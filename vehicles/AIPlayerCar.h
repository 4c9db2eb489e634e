#pragma once
// On a traffic car that the player can take over: the button beside it swaps it for its parked drivable
// twin (a child, inactive until then), leaves the traffic car's driver standing at the twin's get-out point
// and removes the traffic car. The player then gets in the twin as into any parked car. A traffic car stops
// for a player at its door (the car in his reach) and drives on once he has gone, so a press finds it there.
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
  // The player has the car in reach (true) or no longer (false): it waits for him, still.
  void holdForPlayer(bool on);
  bool heldForPlayer() const { return heldForPlayer_; }

  static void describe(TypeBuilder<AIPlayerCar>& t);

 private:
  bool heldForPlayer_ = false;
};

}  // namespace hc
