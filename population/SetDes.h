#pragma once
// A gang member's fight: once hit, or once the player is within maxRange, it stops patrolling and faces
// him; within minRange it starts an attack rhythm (a swing or a shot every 3 seconds) that only its death
// ends.
#include "platform/core/Component.h"

namespace hc {

class Animator;
class NavMeshAgent;

class SetDes : public Component {
 public:
  float maxRange = 15.0f;
  float minRange = 2.0f;
  ObjectHandle punch;
  bool haveGun = false;
  bool hitedOnce = false;
  bool isAttacking = false;

  void start() override;
  void update() override;

  void HitPlayer();
  void AttackFalse();
  void PunchOn();
  void PunchOff();

  static constexpr float kFirstAttack = 2.0f;
  static constexpr float kAttackInterval = 3.0f;
  static constexpr float kAttackLength = 2.0f;
  static constexpr float kShotDamage = 10.0f;

  static void describe(TypeBuilder<SetDes>& t);

 private:
  void findAgent();
  void stopAgent();

  Handle<NavMeshAgent> nav;
  Handle<Animator> anim;
  ObjectHandle player;
};

}  // namespace hc
