#pragma once
// A car that drives the lanes (the scene's `LaneTraffic`): given a destination it takes the lanes there,
// keeps to its lane's middle, slows for turns, follows the car ahead at a distance that grows with its speed
// (the intelligent driver model), waits at a junction while a car whose way crosses its own is in it (or
// would be stuck in it for want of room beyond), stops for whatever solid thing stands in its way (a parked
// car, a walker, the player) and, when that thing does not move off and the lane the other way is clear,
// goes round it. It moves its object kinematically (a rigid body on it is held kinematic while it drives);
// a heavy body that hits it fast (its speed sampled in a trigger volume on the car, a little beyond its body:
// a car rammed into it, something thrown by a blast), or `release()`, hands it over to physics for good: a plain
// dynamic body, falling and tumbling like any other.
//
// The settings are the designers': `speed` (top speed, units per second), `acceleration`, `braking` (the
// comfortable deceleration), `gap` (bumper to bumper when stopped), `headway` (seconds behind the car
// ahead), `length` and `width` (the car's size). `isStopped` holds it where it stands (a player at its
// door), keeping its way.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace hc {

class LaneTraffic;

class LaneAgent : public Component {
 public:
  float speed = 9.0f;
  float acceleration = 3.0f;
  float braking = 5.0f;
  float gap = 2.5f;
  float headway = 1.2f;
  float length = 4.2f;
  float width = 1.8f;
  bool isStopped = false;

  // Heads for the lane point nearest `target`; once there it drives straight on until given another.
  // False while it is not in the traffic (disabled, inactive or released).
  bool setDestination(glm::vec3 target);
  glm::vec3 destination() const { return target_; }
  // Along the lanes to the destination; 0 with none.
  float remainingDistance() const;
  float currentSpeed() const { return v_; }
  glm::vec3 velocity() const;
  // In the traffic, on a lane.
  bool driving() const;
  // Out of the traffic for good: its body becomes dynamic (with gravity, free to turn) at its speed.
  void release();
  bool released() const { return released_; }
  // What it has stopped for (none while it drives freely or queues behind traffic), and for how long.
  ObjectHandle blockedBy() const { return blockedBy_; }
  float blockedFor() const { return blockedFor_; }
  // The lane it is on (-1 before it is placed) and how far along.
  int lane() const { return lane_; }
  float along() const { return s_; }
  // Its sideways shift off the lane's middle (positive to the right), while it goes round something.
  float offset() const { return offset_; }

  void onEnable() override;
  void onDisable() override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerStay(const Contact& c) override;
  void onCollisionEnter(const Contact& c) override;

  static void describe(TypeBuilder<LaneAgent>& t);

 private:
  friend class LaneTraffic;
  void requestDestination(glm::vec3 target);
  void sampleApproach(const Contact& c);
  LaneTraffic* traffic_ = nullptr;
  ObjectHandle approaching_;
  float approachSpeed_[2] = {0.0f, 0.0f};  // its last two samples
  int slot_ = -1;
  glm::vec3 target_{0.0f};
  bool wantsRoute_ = false;
  bool released_ = false;
  int lane_ = -1;
  float s_ = 0.0f;
  float v_ = 0.0f;
  float offset_ = 0.0f;
  ObjectHandle blockedBy_;
  float blockedFor_ = 0.0f;
};

}  // namespace hc
