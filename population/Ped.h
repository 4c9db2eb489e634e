#pragma once
// The life of a walking character: pedestrians, gang members and the player all carry one. Fists and
// melee weapons (colliders tagged "Punch"), gunshots ("ApplyDamage") and cars lower it; the death runs in
// the character's next frame: the "Dead" animation, cash on the ground, the mission counters, and the
// object is removed a second later. On the player it also mirrors the life into "PlayerHealth".
#include <vector>

#include "platform/core/Component.h"
#include "population/contract/CharacterLife.h"

namespace hc {

class Animator;

class Ped : public CharacterLife {
 public:
  float life = 100.0f;
  bool isDied = false;

  void start() override;
  void update() override;
  void onDisable() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onCollisionEnter(const Contact& c) override;

  // A gunshot or an armed enemy's hit: the amount comes off the life while the character is alive.
  void ApplyDamage(float damage);

  bool alive() const override { return life > 0.0f; }

  static void describe(TypeBuilder<Ped>& t);

 private:
  void hited();
  void spawnBlood();
  void die();
  // A fist touching both the character's capsule and its trigger volume is one touch: colliders are
  // counted from their first contact until their last one ends.
  bool touchBegins(const Contact& c);

  Handle<Animator> anim;
  struct Touch {
    Handle<Component> collider;  // none for a character mover's capsule: then its object tells them apart
    ObjectHandle other;
    int contacts;
    bool same(const Contact& c) const { return collider ? collider == c.collider : !c.collider && other == c.other; }
    bool gone() const { return collider ? !collider : !other; }
  };
  std::vector<Touch> touching_;
};

}  // namespace hc
