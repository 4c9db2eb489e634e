#pragma once
// What the player sees when he dies in the city: the view stays where it was (the camera he carried is
// left standing in the street), the HUD and the other in-play canvases go, and after a moment the death
// panel says what happened and offers Restart and a way out (the title from "Main", else the city).
// The player's life reaches it through the stored "PlayerHealth" that his Ped writes every frame; the
// screen arms itself only once it has seen him alive, so a stale value from an earlier run shows nothing.
// Mission scenes leave it out: their own failure screen serves.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class DeathScreen : public Component {
 public:
  ObjectHandle panel;               // the death panel, hidden until it is needed
  Handle<Text> message;             // what happened
  std::vector<ObjectHandle> hides;  // canvases of play that go when the player dies (HUD, pause button, ...)
  float delay = 1.5f;               // seconds of game time between the death and the panel

  void start() override;
  void lateUpdate() override;
  void Restart();
  void Exit();

  bool playerDied() const { return died_; }
  static void describe(TypeBuilder<DeathScreen>& t);

 private:
  void died();
  void click();

  bool armed_ = false, died_ = false, shown_ = false;
  float since_ = 0.0f;
};

}  // namespace hc
