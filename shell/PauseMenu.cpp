#include "shell/PauseMenu.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "shell/AdCalls.h"

namespace hc {

void PauseMenu::describe(TypeBuilder<PauseMenu>& t) {
  t.field("pMenu", &PauseMenu::pMenu);
  t.op("PressPBTN", &PauseMenu::PressPBTN).op("PauseGame", &PauseMenu::PauseGame);
  t.op("ResumeGame", &PauseMenu::ResumeGame).op("RestartGame", &PauseMenu::RestartGame);
  t.op("ExitGame", &PauseMenu::ExitGame).op("OnApplicationPause", &PauseMenu::OnApplicationPause);
}

// Only a game in play pauses: one already standing still (the pause panel, the shop, a start screen) is left
// as it was, and comes back as it was.
void PauseMenu::OnApplicationPause(bool paused) {
  if (paused) {
    if (engine().timeScale() <= 0.0f) return;
    pausedByApp_ = true;
    showPanel(true);
    engine().setTimeScale(0.0f);
    return;
  }
  if (!pausedByApp_) return;
  pausedByApp_ = false;
  showPanel(true);
  PressPBTN();  // the panel fades in as the player looks again
}

void PauseMenu::start() { showPanel(false); }

void PauseMenu::click() {
  if (AudioSource* s = object().get<AudioSource>()) s->Play();
}

void PauseMenu::showPanel(bool on) {
  if (Object* p = pMenu.get()) p->setActive(on);
}

void PauseMenu::PressPBTN() {
  if (Animator* a = object().get<Animator>()) a->Play("pauseMenuFadeIn");
}

void PauseMenu::PauseGame() {
  click();
  showRewardedVideo(engine());
  showPanel(true);
  engine().setTimeScale(0.0f);
}

void PauseMenu::ResumeGame() {
  click();
  pausedByApp_ = false;
  engine().setTimeScale(1.0f);
  showPanel(false);
}

void PauseMenu::RestartGame() {
  click();
  // Undoes the zero from PauseGame() before the load, so that this pause is not carried into the
  // reloaded scene.
  engine().setTimeScale(1.0f);
  engine().reloadScene();
}

void PauseMenu::ExitGame() {
  click();
  engine().setTimeScale(1.0f);
  // From "Main" the exit leads to the title; from another scene it leads back to "Main".
  engine().loadScene(scene().name() == "Main" ? "Title" : "Main");
}

}  // namespace hc
