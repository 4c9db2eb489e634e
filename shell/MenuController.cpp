/*
 * Runs the title menu by switching two panels, settings and exit confirmation, so that its
 * handlers leave at most one of them open. The main panel is not switched here: hiding the other
 * two is what brings the player back to it. Each button handler plays the click sound first.
 */
#include "shell/MenuController.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "shell/AdCalls.h"

namespace hc {

void MenuController::describe(TypeBuilder<MenuController>& t) {
  t.field("clickSound", &MenuController::clickSound);
  t.field("settingMenu", &MenuController::settingMenu).field("exitMenu", &MenuController::exitMenu);
  t.op("PlayGame", &MenuController::PlayGame).op("ShowMainMenu", &MenuController::ShowMainMenu);
  t.op("ShowSettingMenu", &MenuController::ShowSettingMenu).op("ShowExitMenu", &MenuController::ShowExitMenu);
  t.op("ExitGame", &MenuController::ExitGame);
}

void MenuController::start() {
  // The click sound is always the menu object's own, whatever the content set.
  AudioSource* own = object().get<AudioSource>();
  // An object with no AudioSource clears the handle, and click() then stays silent.
  clickSound = own ? own->handleAs<AudioSource>() : Handle<AudioSource>{};
  show(exitMenu, false);
  show(settingMenu, false);
}

void MenuController::click() {
  if (AudioSource* s = clickSound.get()) s->Play();
}

void MenuController::show(const ObjectHandle& panel, bool on) {
  if (Object* p = panel.get()) p->setActive(on);
}

void MenuController::PlayGame() {
  click();
  // Asked for before the scene load, since the ad manager goes away with its scene.
  showInterstitial(engine());
  engine().loadScene("Main");
}

void MenuController::ShowMainMenu() {
  click();
  show(settingMenu, false);
  show(exitMenu, false);
}

void MenuController::ShowSettingMenu() {
  click();
  show(settingMenu, true);
  show(exitMenu, false);
}

void MenuController::ShowExitMenu() {
  click();
  show(settingMenu, false);
  show(exitMenu, true);
}

void MenuController::ExitGame() {
  click();
  engine().quit();
}

}  // namespace hc
