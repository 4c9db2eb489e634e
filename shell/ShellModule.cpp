/*
 * Binds shell component types to the names they are registered under, and registers the static
 * that remembers the player's last position.
 */
#include "shell/ShellModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "shell/ExitDialog.h"
#include "shell/MenuController.h"
#include "shell/PauseMenu.h"
#include "shell/ScreenCap.h"
#include "shell/SetPlayerPosition.h"
#include "shell/SettingMenu.h"
#include "shell/StartupCanvas.h"

namespace hc {

void registerShellComponents(ComponentRegistry& r) {
  r.add<MenuController>("MenuController");
  r.add<ExitDialog>("ExitDialog");
  r.add<SettingMenu>("SettingMenu");
  r.add<StartupCanvas>("StartupCanvas");
  r.add<PauseMenu>("PauseMenu");
  r.add<SetPlayerPosition>("SetPlayerPosition");
  r.add<ScreenCap>("ScreenCap");
  // Statics go to a registry of their own, reached through a shared instance, so this name does
  // not clash with the component's.
  StaticsRegistry::instance().add<SetPlayerPositionStatics>("SetPlayerPosition");
}

}  // namespace hc
