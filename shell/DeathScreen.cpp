#include "shell/DeathScreen.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"
#include "population/contract/CharacterLife.h"

namespace hc {

namespace {
const NameKey kPlayer("Player");
}

void DeathScreen::describe(TypeBuilder<DeathScreen>& t) {
  t.field("panel", &DeathScreen::panel).field("message", &DeathScreen::message);
  t.field("hides", &DeathScreen::hides).field("delay", &DeathScreen::delay);
  t.op("Restart", &DeathScreen::Restart).op("Exit", &DeathScreen::Exit);
}

void DeathScreen::start() {
  if (Object* p = panel.get()) p->setActive(false);
}

// Late in the frame, after the player's Ped has written this frame's life.
void DeathScreen::lateUpdate() {
  if (!died_) {
    if (!scene().findWithTag(kPlayer)) return;  // no player on foot (in a car, or none in this scene)
    const float life = kStoredPlayerHealth.get(settings());
    if (life > 0.0f) {
      armed_ = true;
      return;
    }
    if (!armed_) return;
    died();
    return;
  }
  if (shown_) return;
  since_ += dt();
  if (since_ < delay) return;
  shown_ = true;
  if (Object* p = panel.get()) p->setActive(true);
}

void DeathScreen::died() {
  died_ = true;
  since_ = 0.0f;
  // The player takes his cameras with him when his body is removed; the view stays where it was instead.
  if (Camera* cam = Camera::main(scene())) {
    Object* player = scene().findWithTag(kPlayer);
    for (Object* o = cam->transform().parent(); o && player; o = o->transform().parent())
      if (o == player) {
        cam->transform().setParent(nullptr, true);
        break;
      }
  }
  for (const ObjectHandle& h : hides)
    if (Object* o = h.get()) o->setActive(false);
  if (Text* t = message.get()) t->text = "Your health ran out. Your cash and your weapons are kept.";
}

void DeathScreen::click() {
  if (AudioSource* s = object().get<AudioSource>()) s->Play();
}

void DeathScreen::Restart() {
  click();
  engine().setTimeScale(1.0f);
  engine().reloadScene();
}

void DeathScreen::Exit() {
  click();
  engine().setTimeScale(1.0f);
  engine().loadScene(scene().name() == "Main" ? "Title" : "Main");
}

}  // namespace hc
