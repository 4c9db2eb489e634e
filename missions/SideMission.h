#pragma once
// A delivery taken in the city: walking into its zone shows its screen and lights a target zone across
// the district; reaching the target, on foot or by car, completes every side mission at once.
#include "platform/core/Component.h"
#include "platform/physics/Touches.h"

namespace hc {

class Canvas;

// Raised when any side-mission target is reached; never cleared while the game runs.
struct SideMissionStatics {
  bool isCleared = false;
};

class SideMission : public Component {
 public:
  Handle<Canvas> sideMCanvas;  // its first text carries the message
  ObjectHandle target;         // the delivery zone (SideMissionTarget), off until the mission is taken

  void start() override;
  void update() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onDisable() override;
  static void describe(TypeBuilder<SideMission>& t);

 private:
  void setMessage(const char* text);

  Touches visitors_;  // one walk-in of the player, however many of his colliders reach the zone
};

}  // namespace hc
