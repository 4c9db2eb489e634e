#include "population/Ped.h"

#include <algorithm>
#include <string>

#include "missions/contract/MissionStatics.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/physics/RigidBody.h"
#include "population/AIChecking.h"
#include "population/Hostage.h"
#include "population/Hostage2.h"
#include "population/SetDes.h"
#include "population/Thief.h"
#include "population/contract/CharacterLife.h"

namespace hc {

namespace {
constexpr float kPunchDamage = 25.0f;
constexpr float kBloodHeight = 1.4f;
constexpr float kCashHeight = 1.0f;
constexpr double kRemoveAfter = 1.0;

bool tagged(const ObjectHandle& h, std::string_view tag) {
  Object* o = h.get();
  return o && o->compareTag(tag);
}
}  // namespace

void Ped::describe(TypeBuilder<Ped>& t) {
  t.field("life", &Ped::life).field("isDied", &Ped::isDied);
  t.op("ApplyDamage", &Ped::ApplyDamage);
}

void Ped::start() {
  Animator* a = object().get<Animator>();
  if (!a) a = object().getInChildren<Animator>();
  anim = a ? a->handleAs<Animator>() : Handle<Animator>();
  isDied = false;
}

void Ped::update() {
  // The stored copy follows the player's life every frame; it is only rewritten when it differs, so that
  // standing still does not send the saved progress to the disk every second.
  if (object().compareTag("Player") && kStoredPlayerHealth.get(settings()) != life)
    kStoredPlayerHealth.set(settings(), life);
  if (!isDied && life <= 0.0f) die();
}

void Ped::die() {
  if (Animator* a = anim.get()) a->Play("Dead");
  isDied = true;
  scene().destroy(object(), kRemoveAfter);

  auto& missions = engine().statics<MissionsManagerStatics>();
  if (object().compareTag("Player")) {
    // The player keeps his body and components until the object goes; the mission has failed.
    missions.fail(MissionFailure::PlayerBeaten);
    return;
  }
  engine().spawn("Cash", transform().position() + glm::vec3(0, kCashHeight, 0));

  if (!object().get<Thief>()) {
    if (object().compareTag("Enemy"))
      missions.targetAchieved += 1.0f;
    else if (object().get<Hostage>() || object().get<Hostage2>())
      missions.fail(MissionFailure::HostageKilled);
    else
      missions.fail(MissionFailure::PasserbyKilled);
  }

  if (auto* rb = object().get<RigidBody>()) rb->setKinematic(true);
  if (auto* walk = object().get<AIChecking>()) walk->setEnabled(false);
  if (auto* fight = object().get<SetDes>()) fight->setEnabled(false);
  setEnabled(false);
}

void Ped::hited() {
  if (Animator* a = anim.get()) a->Play("Hited");
  spawnBlood();
}

void Ped::spawnBlood() { engine().spawn("Blood", transform().position() + glm::vec3(0, kBloodHeight, 0)); }

bool Ped::touchBegins(const Contact& c) {
  for (auto& t : touching_)
    if (t.same(c)) {
      ++t.contacts;
      return false;
    }
  // Forget colliders that were destroyed while touching.
  std::erase_if(touching_, [](const Touch& t) { return t.gone(); });
  touching_.push_back({c.collider, c.other, 1});
  return true;
}

void Ped::onTriggerExit(const Contact& c) {
  for (size_t i = 0; i < touching_.size(); ++i)
    if (touching_[i].same(c)) {
      if (--touching_[i].contacts <= 0) touching_.erase(touching_.begin() + static_cast<long>(i));
      return;
    }
}

void Ped::onDisable() {
  // A character switched off gets no exits for what touched it; it starts afresh when it comes back.
  touching_.clear();
}

void Ped::onTriggerEnter(const Contact& c) {
  if (!touchBegins(c)) return;
  if (life <= 0.0f) return;
  if (tagged(c.other, "Punch")) {
    life -= kPunchDamage;
    if (auto* fight = object().get<SetDes>()) fight->hitedOnce = true;
    hited();
  } else if (tagged(c.other, "Car") && object().compareTag("Ped")) {
    life = 0.0f;
    hited();
  }
}

void Ped::onCollisionEnter(const Contact& c) {
  if (life <= 0.0f) return;
  // A car's body may be built of colliders on its children: the body's object carries the tag.
  if (!(tagged(c.other, "Car") || tagged(c.otherBody, "Car"))) return;
  if (!object().compareTag("Ped") && !object().compareTag("Enemy")) return;
  life = 0.0f;
  hited();
}

void Ped::ApplyDamage(float damage) {
  if (life <= 0.0f) return;
  log().info(realText(damage));
  life -= damage;
  hited();
  if (auto* fight = object().get<SetDes>()) fight->hitedOnce = true;
}

}  // namespace hc
