/*
 * Contacts and gunshots reduce life through damage_, and the next update shows it on the bar and
 * wrecks the car once it is used up. There is a single stage, guarded by isDied, so the mission
 * target is counted once.
 */
#include "population/EnemyCar.h"

#include "missions/contract/MissionStatics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widgets.h"

namespace hc {

void EnemyCar::describe(TypeBuilder<EnemyCar>& t) {
  t.field("ECarHealth", &EnemyCar::ECarHealth).field("life", &EnemyCar::life).field("isDied", &EnemyCar::isDied);
  t.field("flame", &EnemyCar::flame).field("a", &EnemyCar::a).field("mark", &EnemyCar::mark);
  t.op("ApplyDamageCar", &EnemyCar::ApplyDamageCar);
}

void EnemyCar::start() {
  if (Slider* bar = ECarHealth.get()) bar->minValue = -life;
  if (Object* f = flame.get()) f->setActive(false);
  isDied = false;
}

void EnemyCar::update() {
  if (Slider* bar = ECarHealth.get()) bar->value = -life;
  // Zero already counts as wrecked: with 100 life left, two rams of 50 are enough.
  if (!isDied && life <= 0.0f) wreck();
}

void EnemyCar::wreck() {
  isDied = true;
  if (AudioSource* s = a.get()) s->Play();
  if (Object* f = flame.get()) f->setActive(true);
  if (Object* m = mark.get()) m->setActive(false);
  // A kinematic body no longer answers to forces or collisions, so the wreck cannot be shoved
  // along by other cars.
  if (auto* rb = object().get<RigidBody>()) rb->setKinematic(true);
  engine().statics<MissionsManagerStatics>().targetAchieved += 1.0f;
}

void EnemyCar::onTriggerEnter(const Contact& c) { damage_.enter(*this, life, c); }

void EnemyCar::onTriggerExit(const Contact& c) { damage_.exit(*this, c); }

void EnemyCar::ApplyDamageCar(glm::vec3 point) { damage_.shot(*this, life, point); }

}  // namespace hc
