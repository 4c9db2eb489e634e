#pragma once
// The in-game pause button and pause panel. Going to the background pauses the game as the button does,
// without the advert the button asks for; coming back shows the pause panel, for the player to resume.
#include "platform/core/Component.h"

namespace hc {

class PauseMenu : public Component {
 public:
  ObjectHandle pMenu;

  void start() override;
  void PressPBTN();
  void PauseGame();
  void ResumeGame();
  void RestartGame();
  void ExitGame();
  void OnApplicationPause(bool paused);

  static void describe(TypeBuilder<PauseMenu>& t);

 private:
  void click();
  void showPanel(bool on);
  bool pausedByApp_ = false;
};

}  // namespace hc
