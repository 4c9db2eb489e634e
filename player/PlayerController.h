#pragma once
// Walks the player on foot: W and S along its own facing, D and A sidestep while turning it. The keys are
// read from the engine's Input, so anything that holds them there (the keyboard, a game pad, the on-screen
// walking pad of a phone) walks the player the same way.
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"

namespace hc {

class PlayerController : public Component {
 public:
  float turnSpeed = 100.0f;  // degrees per second while sidestepping
  float moveSpeed = 5.0f;    // units per second forward and backward; sidesteps at half of it

  void start() override;
  void update() override;
  // One frame's worth of walking: "forward", "backward", "left" or "right"; any other word does nothing.
  void MovePlayer(const std::string& direction);

  static void describe(TypeBuilder<PlayerController>& t);

 private:
  Handle<RigidBody> rb;
};

}  // namespace hc
