/*
 * Update compares the stored selection with the axe and keeps the answer in correctWeapon. That
 * flag decides both whether the warning shows and whether Attack does anything, so a swing follows
 * the selection as of the last update.
 */
#include "population/CarBreakerWeapon.h"

#include <string>

#include "economy/contract/SelectedItem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

namespace hc {

namespace {
const std::string kAxeState = "Axe";
constexpr float kSwingFade = 0.02f;
}  // namespace

void CarBreakerWeapon::describe(TypeBuilder<CarBreakerWeapon>& t) {
  t.field("wText", &CarBreakerWeapon::wText).field("correctWeapon", &CarBreakerWeapon::correctWeapon);
  t.op("Attack", &CarBreakerWeapon::Attack);
}

void CarBreakerWeapon::start() {
  Object* p = scene().findWithTag("Player");
  player = p ? p->handle() : ObjectHandle();
  Animator* an = p ? p->get<Animator>() : nullptr;
  // The player's own animator is preferred, and one on a child is the fallback.
  if (p && !an) an = p->getInChildren<Animator>();
  anim = an ? an->handleAs<Animator>() : Handle<Animator>();
}

void CarBreakerWeapon::update() {
  correctWeapon = kSelectedItem.get(settings()) == shopItem::kAxe;
  // Equal flags mean the text is in the wrong state: axe selected and text still active, both
  // true, hides it.
  if (Object* w = wText.get(); w && w->activeSelf() == correctWeapon) w->setActive(!correctWeapon);
}

void CarBreakerWeapon::Attack() {
  if (!correctWeapon) return;
  if (Animator* an = anim.get()) an->CrossFade(kAxeState, kSwingFade);
}

}  // namespace hc
