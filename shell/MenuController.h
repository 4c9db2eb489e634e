#pragma once
// The title menu: the main panel, the settings panel and the exit confirmation panel.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace hc {

class MenuController : public Component {
 public:
  Handle<AudioSource> clickSound;
  ObjectHandle settingMenu;
  ObjectHandle exitMenu;

  void start() override;
  void PlayGame();
  void ShowMainMenu();
  void ShowSettingMenu();
  void ShowExitMenu();
  void ExitGame();

  static void describe(TypeBuilder<MenuController>& t);

 private:
  void click();
  void show(const ObjectHandle& panel, bool on);
};

}  // namespace hc
