#pragma once
// Walks a character along its waypoints with the character mover: up the list, then back down, for ever.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class Animator;
class CharacterController;

class AIChecking : public Component {
 public:
  std::vector<ObjectHandle> Targets;
  float moveSpeed = 2.0f;
  bool isComplete = false;
  float gravity = 20.0f;

  void awake() override;
  void start() override;
  void update() override;

  // One walking step toward a waypoint.
  void MoveTowardsTarget(Object& target);

  int currentIndex() const { return counter; }
  static void describe(TypeBuilder<AIChecking>& t);

 private:
  void nextWaypoint();

  int counter = 0;
  Handle<Animator> anim;
  Handle<CharacterController> mover_;
};

}  // namespace hc
