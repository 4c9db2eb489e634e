#pragma once
// The in-game pause button and pause panel.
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

  static void describe(TypeBuilder<PauseMenu>& t);

 private:
  void click();
  void showPanel(bool on);
};

}  // namespace hc
