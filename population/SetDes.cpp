/*
 * Makes a character fight the player. update() finds the player, turns towards him once he is
 * within range and, when he is close, starts a repeating HitPlayer(). That plays the attack and
 * schedules AttackFalse(), which casts the shot if there is a gun. Ped feeds in hits through
 * hitedOnce, and AIChecking is switched off so that it does not run alongside the fight.
 */
#include "population/SetDes.h"

#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "population/AIChecking.h"
#include "population/Ped.h"

namespace hc {

namespace {
const NameKey kPlayer("Player");
constexpr float kGunHeight = 1.0f;
}  // namespace

void SetDes::describe(TypeBuilder<SetDes>& t) {
  t.field("maxRange", &SetDes::maxRange)
      .field("minRange", &SetDes::minRange)
      .field("punch", &SetDes::punch)
      .field("haveGun", &SetDes::haveGun)
      .field("hitedOnce", &SetDes::hitedOnce)
      .field("isAttacking", &SetDes::isAttacking);
  t.op("HitPlayer", &SetDes::HitPlayer)
      .op("AttackFalse", &SetDes::AttackFalse)
      .op("PunchOn", &SetDes::PunchOn)
      .op("PunchOff", &SetDes::PunchOff);
}

void SetDes::start() {
  if (Object* fist = punch.get()) fist->setActive(false);
  Animator* a = object().get<Animator>();
  if (!a) a = object().getInChildren<Animator>();
  anim = a ? a->handleAs<Animator>() : Handle<Animator>();
  findAgent();
}

void SetDes::update() {
  if (Object* p = scene().findWithTag(kPlayer)) player = p->handle();

  const Ped* self = object().get<Ped>();
  if (self && self->isDied) {
    stopAgent();
    return;
  }
  Object* p = player.get();
  if (!p) return;
  const Ped* target = p->get<Ped>();
  if (!target || target->life <= 0.0f) return;

  // Ped sets this when a punch or a shot lands. It is used up here, and it stops AIChecking even
  // when the player is beyond maxRange.
  if (hitedOnce) {
    hitedOnce = false;
    if (auto* walk = object().get<AIChecking>()) walk->setEnabled(false);
    if (Animator* a = anim.get()) a->Play("Walk");
  }

  Transform& t = transform();
  const glm::vec3 here = t.position(), there = p->transform().position();
  const float d = glm::distance(here, there);
  if (d > minRange && d < maxRange) {
    t.lookAt(there);
    if (auto* walk = object().get<AIChecking>()) walk->setEnabled(false);
  }
  if (d <= minRange) {
    // The player's height is replaced by the character's own, so he stays upright, and the shot
    // along forward() goes out level.
    t.lookAt({there.x, here.y, there.z});
    // Without this flag every frame spent in range would start another repeating attack.
    if (!isAttacking) {
      isAttacking = true;
      invokeRepeating("HitPlayer", kFirstAttack, kAttackInterval);
    }
  }
}

void SetDes::HitPlayer() {
  const Ped* self = object().get<Ped>();
  // A character without a Ped counts as alive.
  const bool alive = !self || self->life > 0.0f;
  if (alive) {
    if (Animator* a = anim.get()) a->SetTrigger(haveGun ? "Shoot" : "Punch");
    // The shot is resolved kAttackLength after the animation is triggered, not at the trigger
    // itself.
    invoke("AttackFalse", kAttackLength);
  } else {
    if (Animator* a = anim.get()) a->Play("Dead");
    if (NavMeshAgent* agent = nav.get()) agent->speed = 0.0f;
  }
}

void SetDes::AttackFalse() {
  if (!haveGun) return;
  auto* world = scene().system<PhysicsWorld>();
  if (!world) return;
  Transform& t = transform();
  // The ray starts inside the shooter: his own capsule and colliders are not what he hits.
  auto hit = world->raycastPast(object(), t.position() + glm::vec3(0, kGunHeight, 0), t.forward());
  if (!hit) return;
  Object* o = hit->object.get();
  Object* hitPlayer = o && o->compareTag("Player") ? o : nullptr;
  // The collider that was hit may sit on a child object, with the tag on the object that holds the
  // body.
  if (!hitPlayer && hit->body && hit->body->compareTag("Player")) hitPlayer = hit->body.get();
  // The message name matches the operation Ped registers, which takes the amount off the player's
  // life.
  if (hitPlayer) hitPlayer->sendMessage("ApplyDamage", Value(kShotDamage));
}

void SetDes::findAgent() {
  auto* agent = object().get<NavMeshAgent>();
  nav = agent ? agent->handleAs<NavMeshAgent>() : Handle<NavMeshAgent>();
}

void SetDes::stopAgent() {
  if (NavMeshAgent* agent = nav.get()) agent->stop();
}

void SetDes::PunchOn() {
  if (Object* fist = punch.get()) fist->setActive(true);
}

void SetDes::PunchOff() {
  if (Object* fist = punch.get()) fist->setActive(false);
}

}  // namespace hc
