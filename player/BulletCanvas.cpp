/*
 * Opens and closes the bullet shop and takes payment. Showing it sets the engine's time scale to
 * 0, and hiding it or a paid purchase sets it to 1. Cash and bullets are read from and written to
 * the settings on each purchase.
 */
#include "player/BulletCanvas.h"

#include "economy/contract/Cash.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/ui/Widgets.h"
#include "player/contract/Ammo.h"

namespace hc {

void BulletCanvas::describe(TypeBuilder<BulletCanvas>& t) {
  t.field("price", &BulletCanvas::price);
  t.op("ShowBulletShop", &BulletCanvas::ShowBulletShop).op("HideBulletShop", &BulletCanvas::HideBulletShop);
  t.op("BuyBullets", &BulletCanvas::BuyBullets);
}

void BulletCanvas::start() {
  // Hides the canvas directly, not through open(false), so the time scale stays untouched at
  // start.
  if (Canvas* c = object().get<Canvas>()) c->setShown(false);
}

void BulletCanvas::click() {
  if (AudioSource* s = object().get<AudioSource>()) s->Play();
}

void BulletCanvas::open(bool on) {
  engine().setTimeScale(on ? 0.0f : 1.0f);
  if (Canvas* c = object().get<Canvas>()) c->setShown(on);
}

void BulletCanvas::ShowBulletShop() {
  click();
  open(true);
}

void BulletCanvas::HideBulletShop() {
  click();
  open(false);
}

void BulletCanvas::BuyBullets() {
  click();
  const float held = cash(settings());
  // Short of cash the shop stays open and the game paused: closing it is the way out.
  if (held < price) return;
  // At price 20, 50 cash and 3 bullets become 30 and 23.
  setCash(settings(), held - price);
  kBullets.set(settings(), kBullets.get(settings()) + kPack);
  open(false);
}

}  // namespace hc
