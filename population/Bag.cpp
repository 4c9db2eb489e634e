/*
 * Uses toucher_ as a latch: a collision sets it and adds one target, and update clears it by
 * distance instead of by the end of the contact.
 */
#include "population/Bag.h"

#include <glm/geometric.hpp>

#include "missions/contract/MissionStatics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace hc {

void Bag::describe(TypeBuilder<Bag>&) {}

void Bag::onCollisionEnter(const Contact& c) {
  Object* body = c.otherBody.get();
  Object* other = c.other.get();
  // The body's object is tried first, then the collider's own, as either may carry the tag.
  Object* player = body && body->compareTag("Player") ? body : other && other->compareTag("Player") ? other : nullptr;
  if (!player || toucher_.get()) return;
  toucher_ = player->handle();
  engine().statics<MissionsManagerStatics>().targetAchieved += 1.0f;
}

void Bag::update() {
  Object* player = toucher_.get();
  if (!player) return;
  // Height is ignored: 1 unit off in both x and z is about 1.41, still the same bump.
  glm::vec3 d = player->transform().position() - transform().position();
  if (glm::length(glm::vec2(d.x, d.z)) > kTouchDistance) toucher_ = {};
}

}  // namespace hc
