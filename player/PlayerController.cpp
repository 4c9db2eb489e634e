#include "player/PlayerController.h"

#include "platform/core/Input.h"
#include "platform/core/Object.h"

namespace hc {

void PlayerController::describe(TypeBuilder<PlayerController>& t) {
  t.field("turnSpeed", &PlayerController::turnSpeed).field("moveSpeed", &PlayerController::moveSpeed);
  t.op("MovePlayer", &PlayerController::MovePlayer);
}

void PlayerController::start() {
  RigidBody* body = object().get<RigidBody>();
  rb = body ? body->handleAs<RigidBody>() : Handle<RigidBody>{};
}

void PlayerController::update() {
  // Four independent tests: opposite keys held together undo each other.
  const Input& in = input();
  if (in.key(Key::W)) MovePlayer("forward");
  if (in.key(Key::S)) MovePlayer("backward");
  if (in.key(Key::D)) MovePlayer("right");
  if (in.key(Key::A)) MovePlayer("left");
}

void PlayerController::MovePlayer(const std::string& direction) {
  // The transform moves directly; the rigid body follows it and keeps the player out of walls.
  Transform& t = transform();
  const float step = moveSpeed * dt();
  if (direction == "forward") {
    t.translate({0, 0, step});
  } else if (direction == "backward") {
    t.translate({0, 0, -step});
  } else if (direction == "right") {
    t.translate({step * 0.5f, 0, 0});
    t.rotate({0, turnSpeed * dt(), 0});
  } else if (direction == "left") {
    t.translate({-step * 0.5f, 0, 0});
    t.rotate({0, -turnSpeed * dt(), 0});
  }
}

}  // namespace hc
