#pragma once
// The drivable car: a rigid body carried on raycast wheels (Bullet's raycast vehicle underneath).
//
// The car's object carries a RigidBody and its body colliders; its wheels are child objects listed in
// `frontWheels` and `rearWheels`. Each wheel's pose in the content is its centre at rest: the suspension
// hangs from `suspensionRestLength` above it, and every frame the wheel object is put where the wheel is
// (suspension travel, steering, rolling), keeping its own authored rotation on top.
//
// Driving input (W/S/A/D, the arrow keys, Space for the handbrake) is read only while `canControl` is set and
// the engine runs. "KillOrStartEngine" with 1 starts the engine, with 0 stops it. A car nobody controls holds
// its brakes, so a car left behind stops and stays where it is; a car whose engine is off but that is still
// under control rolls freely, slowed only by its rolling resistance.
//
// Speeds are in world units per second (one unit is one metre: 27.8 units/s is 100 km/h).
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

enum class DriveType { RearWheels = 0, FrontWheels = 1, AllWheels = 2 };

class CarController : public Component {
 public:
  // --- designer-set
  bool canControl = true;
  bool engineOn = false;                  // the engine's state; "KillOrStartEngine" changes it
  std::vector<ObjectHandle> frontWheels;  // steered
  std::vector<ObjectHandle> rearWheels;   // held by the handbrake
  DriveType driveType = DriveType::RearWheels;

  float engineForce = 5200.0f;       // newtons at the driven wheels from standstill, fading to 0 at topSpeed
  float topSpeed = 50.0f;            // units per second
  float reverseSpeed = 8.0f;         // units per second
  float brakeForce = 11000.0f;       // newtons over all wheels
  float handbrakeForce = 9000.0f;    // newtons over the rear wheels
  float rollingResistance = 500.0f;  // newtons over all wheels while coasting
  float maxSteerAngle = 32.0f;       // degrees, at standstill
  float highSpeedSteer = 0.45f;      // fraction of the steering lock left at topSpeed
  float steerSpeed = 150.0f;         // degrees per second the front wheels turn

  float wheelRadius = 0.35f;
  float suspensionRestLength = 0.3f;
  float suspensionTravel = 0.25f;     // how far the wheel may rise above its rest position
  float suspensionStiffness = 30.0f;  // per unit of the car's mass
  float dampingCompression = 3.5f;
  float dampingRelaxation = 4.5f;
  float maxSuspensionForce = 40000.0f;  // newtons per wheel
  float frictionSlip = 2.0f;            // tyre grip (about the friction coefficient)
  float handbrakeGrip = 0.5f;           // rear grip kept while the handbrake is held
  float rollInfluence = 0.05f;          // how much the side grip tips the body (0: never, 1: fully)

  CarController();
  ~CarController() override;

  // --- what the HUD and other components read
  bool engineRunning() const { return engineOn; }
  // Speed along the car's own forward axis (negative when reversing), units per second.
  float forwardSpeed() const;
  float speedKmh() const { return forwardSpeed() * 3.6f; }
  // The driver's input as the car last applied it: throttle and steering in [-1, 1].
  float throttleInput() const { return throttle_; }
  float steeringInput() const { return steerInput_; }
  bool handbrakeHeld() const { return handbrake_; }
  // The front wheels' current steering angle in degrees (positive: to the right).
  float steeringAngle() const;
  size_t wheelCount() const;
  bool wheelOnGround(size_t i) const;
  // True once the car stands on its raycast wheels in the physics world.
  bool simulating() const;

  // "KillOrStartEngine": 1 starts the engine, 0 stops it.
  void KillOrStartEngine(int start);

  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;
  void onDisable() override;

  static void describe(TypeBuilder<CarController>& t);

 private:
  struct Wheel {
    ObjectHandle object;
    bool front = false;
    glm::vec3 restPosition{0.0f};  // wheel centre at rest, in the car's axes
    glm::quat restRotation{1, 0, 0, 0};
  };
  struct Chassis;  // the Bullet side, rebuilt whenever the car's body is (re)made

  void readInput();
  void applyDrive(float dt);
  bool ensureChassis();
  void placeWheels();

  std::vector<Wheel> wheels_;
  std::unique_ptr<Chassis> chassis_;
  float throttle_ = 0.0f, steerInput_ = 0.0f, steerAngle_ = 0.0f;  // steering in degrees
  bool handbrake_ = false;
};

}  // namespace hc
