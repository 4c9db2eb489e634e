/*
 * Fires one shot per Shoot call: a bullet leaves the stored count, the muzzle effect and sound
 * play, then a ray finds what to message. The direction comes from the Combat on the same object,
 * so shots follow its aim pitch. At zero bullets the call opens the shop instead.
 */
#include "player/Gun.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "player/Aim.h"
#include "player/BulletCanvas.h"
#include "player/Combat.h"
#include "player/contract/Ammo.h"

namespace hc {

void Gun::describe(TypeBuilder<Gun>& t) {
  t.field("gunPos", &Gun::gunPos).field("gs", &Gun::gs);
  t.op("Shoot", &Gun::Shoot);
}

void Gun::start() {
  AudioSource* own = object().get<AudioSource>();
  gs = own ? own->handleAs<AudioSource>() : Handle<AudioSource>{};
}

void Gun::Shoot() {
  int left = kBullets.get(settings());
  if (left <= 0) {
    if (Animator* a = object().get<Animator>()) a->Rebind();
    if (Object* shopObject = scene().find("BulletCanvas"))
      if (BulletCanvas* shop = shopObject->get<BulletCanvas>()) shop->ShowBulletShop();
    return;
  }
  // Paid before the ray is cast, so a miss costs a bullet too.
  kBullets.set(settings(), left - 1);
  log().info("Remaining Bullets: " + std::to_string(left - 1));

  if (Object* muzzle = gunPos.get())
    engine().spawn("GunParticles", muzzle->transform().position(), muzzle->transform().rotation());
  if (AudioSource* s = gs.get()) s->Play();

  // The shot goes where the aim points: the player's facing, pitched up or down while he aims.
  Transform& t = transform();
  const Combat* aiming = object().get<Combat>();
  const glm::vec3 dir = aiming ? aiming->aimDirection() : t.forward();
  // Same 1.5 height as the muzzle point in Combat::aimAt, which keeps the unlocked crosshair on
  // this ray.
  auto hit = aim::firstHit(object(), t.position() + glm::vec3(0, 1.5f, 0), dir);
  if (!hit) return;
  Object* target = aim::struck(*hit);
  if (!target) return;
  // A car receives the hit point, anything else the damage amount.
  if (target->compareTag("Car"))
    target->sendMessage("ApplyDamageCar", hit->point);
  else
    target->sendMessage("ApplyDamage", kDamage);
}

}  // namespace hc
