#pragma once
// A mission played in place in the city: walking into its zone opens its screen with a start text, Play
// and Cancel. Play switches its gameplay objects (enemies, targets, props) on and Cancel off; when the
// scene reports the end (isCleared, MissionFailed) the screen comes back with the result and OK. The offer
// and the completed screen hold the game still until a button is pressed.
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Touches.h"

namespace hc {

class Canvas;
class Text;

class WorldMission : public Component {
 public:
  Handle<Canvas> canvas;
  Handle<Text> startText, completeText, failedText;
  ObjectHandle okButton, cancelButton, playButton;
  std::vector<ObjectHandle> gameplayObjects;
  bool isCleared = false;  // raised from outside when the mission is done; consumed here

  void start() override;
  void update() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onDisable() override;
  void PlayMission();
  void CancelMission();
  void HideCanvas();
  void MissionComplete();
  void MissionFailed();
  static void describe(TypeBuilder<WorldMission>& t);

 private:
  Touches visitors_;  // one walk-in of the player, however many of his colliders reach the zone
  void showScreen(bool on);
  void showTexts(bool start, bool complete, bool failed);
  void showButtons(bool play, bool ok, bool cancel);
  void setGameplay(bool on);
};

}  // namespace hc
