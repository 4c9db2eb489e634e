#include "population/Thief.h"

#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "population/Ped.h"

namespace hc {

void Thief::describe(TypeBuilder<Thief>& t) {
  t.field("bag", &Thief::bag).field("isDead", &Thief::isDead);
  t.op("DropBag", &Thief::DropBag);
}

void Thief::start() { isDead = false; }

void Thief::update() {
  if (isDead) return;
  const Ped* ped = object().get<Ped>();
  if (!ped || ped->life > 0.0f) return;
  isDead = true;
  DropBag();
}

void Thief::DropBag() {
  Object* b = bag.get();
  if (!b) return;
  // Off the thief, so that it stays in the street when his body is removed.
  b->transform().setParent(nullptr, true);
  if (!b->get<RigidBody>()) b->add<RigidBody>();
  if (auto* box = b->get<BoxCollider>()) box->setEnabled(true);
}

}  // namespace hc
