#pragma once
// A mission marker in the city: a trigger volume named after the mission's scene. Walking into it pauses
// the game and opens the objective screen with the mission's objective. A finished mission's marker is
// dimmed: still there to play again, but no longer what calls the eye.
#include "platform/core/Component.h"
#include "platform/physics/Touches.h"

namespace hc {

class Missions : public Component {
 public:
  ObjectHandle objObj;   // its name is the objective sentence
  ObjectHandle OCanvas;  // the objective screen (ObjectiveCanvas)
  float dimmed = 0.35f;  // how much of its glow a finished mission's marker keeps

  void start() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onDisable() override;
  static void describe(TypeBuilder<Missions>& t);

 private:
  // The player's capsule and his life's trigger volume are one walk-in: the screen opens once, and not
  // again while he still stands in the ring after closing it.
  Touches visitors_;
};

}  // namespace hc
