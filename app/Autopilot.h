#pragma once
// The console's autopilot (`goto X Y Z [SECONDS]`): takes the player to a point as a player would. On
// foot it holds the walking keys (W forward, A and D to turn), in a car the driving keys (W throttle, S
// brake and reverse, A and D steering, Space handbrake), following the navigation mesh's path and
// steering round what stands in the way. Nothing is moved by hand: the player's own movement and the
// car's physics carry him. The keys are held through Input under their own source, so a key that a
// script holds with `down` is left as the script put it.
//
// In touch mode (`goto --touch`) the same choices are fingers on the on-screen controls instead: one finger
// on the walking pad, pushed the way the keys would go; in a car one finger on a steering button and one on
// the throttle or the brake (there is no handbrake on the screen: the brake stands in for it).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Input.h"

namespace hc {

class Engine;
class Object;

class Autopilot {
 public:
  static constexpr float kReachOnFoot = 2.0f;
  static constexpr float kReachInCar = 4.0f;

  explicit Autopilot(Engine& engine);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // Sets out for `target`. False, with the reason, when there is nobody to take there.
  bool begin(glm::vec3 target, std::string& error);
  // Fingers on the on-screen controls instead of keys (before begin).
  void useTouch(bool on) { touch_ = on; }
  // What went wrong with the fingers (a control covered by something else), or empty.
  const std::string& touchProblem() const { return touchProblem_; }
  // True once whoever is being taken (the player, or the car he drives) is within reach of the target.
  bool arrived();
  // Chooses the keys for the next frame; call before every frame of the trip.
  void steer();
  // Lets go of every key the autopilot holds.
  void release();
  // Distance left to the target over the ground, from the player or his car.
  float distanceLeft();
  bool inCar() const { return inCar_; }

 private:
  struct Mover {
    Object* body = nullptr;  // the player on foot, or the car he drives
    bool car = false;
  };
  Mover locate();
  void plan(glm::vec3 from);
  void steerOnFoot(Object& player, float dt);
  void steerCar(Object& car, float dt);
  glm::vec3 aimPoint(glm::vec3 from, float lookahead);
  void advanceCorners(glm::vec3 pos, float within);
  float avoidance(Object& mover, glm::vec3 pos, glm::vec3 dir, float height, float range, float width);
  float clearAhead(Object& car, glm::vec3 pos, glm::vec3 dir);
  float roomierSide(Object& car, glm::vec3 pos, glm::vec3 fwd);
  void hold(int key, bool on);
  bool wants(Key k) const { return held_[static_cast<size_t>(k)]; }
  void placeFingers();
  void finger(int which, bool on, glm::vec2 at, int part);

  Engine& engine_;
  glm::vec3 target_{0.0f};
  std::vector<glm::vec3> path_;  // corners still ahead, the last the end of the path
  size_t next_ = 0;
  bool inCar_ = false;
  ObjectHandle mover_;
  double replanAt_ = 0.0;
  // Getting unstuck: progress is checked every so often; a mover that made none backs off for a moment.
  glm::vec3 checkPos_{0.0f};
  double checkAt_ = 0.0;
  double backOffUntil_ = 0.0;
  int backOffs_ = 0;
  float avoidSide_ = 0.0f;  // the way the car last veered round something (negative: left)
  // Turning a car round: which way, whether backing, and until when the current go lasts.
  bool turning_ = false;
  bool turnReverse_ = false;
  float turnSide_ = 1.0f;
  double turnPhaseUntil_ = 0.0;
  std::vector<bool> held_;
  bool touch_ = false;
  std::string touchProblem_;
  // The autopilot's two fingers: which control each is on (-1: lifted) and where.
  struct Finger {
    int part = -1;
    glm::vec2 at{0.0f};
  };
  Finger fingers_[2];
};

}  // namespace hc
