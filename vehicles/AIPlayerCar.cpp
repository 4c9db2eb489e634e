/*
 * Keeps the drivable twin inactive and kinematic until GetInAI puts it in the traffic car's place
 * and destroys the traffic car. Until then each physics step turns the wheel meshes by the body's
 * speed, and a player inside the trigger makes the body kinematic. MoxEnterExitCamera drives the
 * rest: it calls holdForPlayer while the car is in reach and sends the GetInAI message.
 */
#include "vehicles/AIPlayerCar.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/navigation/LaneAgent.h"
#include "platform/physics/RigidBody.h"

namespace hc {

void AIPlayerCar::describe(TypeBuilder<AIPlayerCar>& t) {
  t.field("PlayerCar", &AIPlayerCar::PlayerCar).field("wheelTransform", &AIPlayerCar::wheelTransform);
  t.op("GetInAI", &AIPlayerCar::GetInAI);
}

void AIPlayerCar::awake() {
  if (Object* twin = PlayerCar.get()) {
    twin->setActive(false);
    if (auto* rb = twin->get<RigidBody>()) rb->isKinematic = true;
  }
}

void AIPlayerCar::fixedUpdate() {
  auto* rb = object().get<RigidBody>();
  if (!rb) return;
  const float s = glm::length(rb->velocity());
  if (s == 0.0f) return;  // a car at rest (or far, out of the physics world) turns no wheel
  for (const ObjectHandle& h : wheelTransform)
    if (Object* w = h.get()) w->transform().rotate({s, 0.0f, 0.0f});
}

void AIPlayerCar::onTriggerEnter(const Contact& c) {
  if (Object* o = c.other.get(); o && o->tag() == "Player")
    if (auto* rb = object().get<RigidBody>()) rb->isKinematic = true;
}

void AIPlayerCar::onTriggerExit(const Contact& c) {
  if (Object* o = c.other.get(); o && o->tag() == "Player")
    if (auto* rb = object().get<RigidBody>()) rb->isKinematic = false;
}

void AIPlayerCar::holdForPlayer(bool on) {
  // onTriggerStay in MoxEnterExitCamera repeats the hold for as long as contact lasts, so only a
  // change gets past here and the velocity is zeroed once per hold.
  if (on == heldForPlayer_) return;
  heldForPlayer_ = on;
  if (auto* agent = object().get<LaneAgent>()) agent->isStopped = on;
  if (auto* rb = object().get<RigidBody>(); rb && on) rb->setVelocity(glm::vec3(0.0f));
}

void AIPlayerCar::GetInAI() {
  log().info("AI get in called");
  Object* twin = PlayerCar.get();
  const glm::vec3 at = transform().position();
  const glm::quat turn = transform().rotation();
  if (twin) {
    // Detached first, so the twin no longer hangs under the object destroyed at the end.
    twin->transform().setParent(nullptr, true);
    twin->transform().setPosition(at + glm::vec3(0.0f, kLift, 0.0f));
    twin->transform().setRotation(turn);
    twin->setActive(true);
    Object* out = nullptr;
    // Searched after the move, so the driver is spawned beside the twin's new place. Only direct
    // children count, and the last match wins.
    for (const ObjectHandle& h : twin->transform().children())
      if (Object* c = h.get(); c && c->name() == "GetOutPosition") out = c;
    log().info("AIC geted");
    if (out) {
      log().info("AIC Checked");
      engine().spawn("TempAI", out->transform().position(), turn);
    }
  }
  scene().destroy(object());
}

}  // namespace hc
