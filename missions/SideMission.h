#pragma once
// A delivery taken in the city: walking into its zone shows its strip and lights its drop-off across the
// district; reaching that drop-off, on foot or by car, completes this side mission: the strip says so and
// the drop-off goes out. A strip leaves by itself after a few seconds (or at its X), so that it does not
// cover the HUD for the rest of the run.
#include <string>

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
  float stripSeconds = 5.0f;   // how long a message stays up, in game time

  void start() override;
  void update() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onDisable() override;
  static void describe(TypeBuilder<SideMission>& t);

  // What the strip says once the package is delivered.
  static constexpr const char* kCompleted = "Package delivered: side mission complete.";

 private:
  void setMessage(const char* text);
  void showStrip();
  void complete();

  Touches visitors_;   // one walk-in of the player, however many of his colliders reach the zone
  std::string words_;  // what its screen says when the mission is taken
  bool taken_ = false;
  float stripLeft_ = 0.0f;  // seconds until the strip goes; 0 while none shows by itself
};

}  // namespace hc
