// The drivable car on a flat road: who may drive it, how it accelerates, brakes and turns, and its wheels.
// Times are game time, counted in frames of 1/60 s.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "tests/platform/vehicle/CarFixture.h"

namespace hc {
namespace {

using test::CarWorld;
constexpr float k100Kmh = 27.8f;
constexpr float k60Kmh = 16.7f;

TEST(CarController, GainsSpeedOnlyWhileControlledWithItsEngineRunning) {
  struct Case {
    const char* what;
    bool canControl;
    int engine;  // what "KillOrStartEngine" is sent, in order (-1: nothing)
    int thenEngine;
    Key key;
    bool moves;
  } cases[] = {
      {"controlled, engine started, W", true, 1, -1, Key::W, true},
      {"controlled, engine started, up arrow", true, 1, -1, Key::Up, true},
      {"controlled, engine never started", true, -1, -1, Key::W, false},
      {"engine started but not controlled", false, 1, -1, Key::W, false},
      {"engine started, then stopped", true, 1, 0, Key::W, false},
  };
  for (const Case& c : cases) {
    CarWorld cw;
    auto& car = cw.addCar();
    car.canControl = c.canControl;
    cw.settle();
    uint64_t logFrom = cw.w.log().next();
    if (c.engine >= 0) cw.car->sendMessageRequired("KillOrStartEngine", c.engine);
    if (c.thenEngine >= 0) cw.car->sendMessageRequired("KillOrStartEngine", c.thenEngine);
    EXPECT_TRUE(cw.w.log().since(logFrom).empty()) << c.what << ": the car receives the message";
    EXPECT_EQ(car.engineRunning(), c.engine == 1 && c.thenEngine != 0) << c.what;
    glm::vec3 before = cw.position();
    cw.drive({c.key}, 3.0f);
    if (c.moves) {
      EXPECT_GT(cw.speed(), 8.0f) << c.what;
      EXPECT_GT(cw.position().z - before.z, 10.0f) << c.what << ": forward is the car's +z";
    } else {
      EXPECT_LT(std::abs(cw.speed()), 0.1f) << c.what;
      EXPECT_LT(glm::length(cw.position() - before), 0.05f) << c.what;
    }
  }
}

TEST(CarController, ReachesHundredIn6To10SecondsAndBrakesToAStopInUnder4) {
  CarWorld cw;
  auto& car = cw.addCar();
  car.KillOrStartEngine(1);
  cw.settle();
  float t100 = cw.drive({Key::W}, 15.0f, [&] { return cw.speed() >= k100Kmh; });
  EXPECT_GE(t100, 6.0f);
  EXPECT_LE(t100, 10.0f);
  EXPECT_NEAR(car.speedKmh(), 100.0f, 2.0f);
  float tStop = cw.drive({Key::S}, 8.0f, [&] { return cw.speed() < 0.1f; });
  EXPECT_LT(tStop, 4.0f);
  EXPECT_LT(std::abs(cw.position().x), 1.0f) << "it ran straight";
  EXPECT_GT(cw.uprightness(), 0.99f);
}

TEST(CarController, FullLockBelowSixtyTurnsWithoutRollingOver) {
  struct Case {
    const char* what;
    Key steer;
    bool throttle;
    bool handbrake;
  } cases[] = {
      {"right, on the throttle", Key::D, true, false},
      {"left, on the throttle", Key::A, true, false},
      {"right arrow, coasting", Key::Right, false, false},
      {"left, with the handbrake", Key::Left, false, true},
  };
  for (const Case& c : cases) {
    CarWorld cw;
    auto& car = cw.addCar();
    car.KillOrStartEngine(1);
    cw.settle();
    cw.drive({Key::W}, 10.0f, [&] { return cw.speed() >= k60Kmh - 1.0f; });
    ASSERT_LT(cw.speed(), k60Kmh) << c.what;
    glm::vec3 from = cw.position();
    float lowest = 1.0f;
    auto watch = [&] {
      lowest = std::min(lowest, cw.uprightness());
      return false;
    };
    if (c.throttle)
      cw.drive({Key::W, c.steer}, 5.0f, watch);
    else if (c.handbrake)
      cw.drive({c.steer, Key::Space}, 5.0f, watch);
    else
      cw.drive({c.steer}, 5.0f, watch);
    EXPECT_GT(lowest, 0.9f) << c.what << ": the body stays level within about 25 degrees";
    for (size_t i = 0; i < car.wheelCount(); ++i) EXPECT_TRUE(car.wheelOnGround(i)) << c.what << " wheel " << i;
    // It really turned, towards the side steered: right is +x for a car setting off along +z.
    float sideways = cw.position().x - from.x;
    bool right = c.steer == Key::D || c.steer == Key::Right;
    EXPECT_GT(right ? sideways : -sideways, 5.0f) << c.what;
  }
}

// A kerb (a 15 cm step) met at full lock below 60 km/h: the car rides over it and stays on its wheels. Kerbs
// on both sides of the lane, so that a left or a right turn meets one.
TEST(CarController, AKerbMetAtFullLockBelowSixtyDoesNotRollTheCar) {
  struct Case {
    const char* what;
    Key steer;
    float speed;
  } cases[] = {{"right at 40 km/h", Key::D, 11.1f},
               {"left at 40 km/h", Key::A, 11.1f},
               {"right at 55 km/h", Key::D, 15.3f},
               {"left at 55 km/h", Key::A, 15.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarWorld cw;
    for (float side : {-1.0f, 1.0f}) {
      Object& kerb = cw.w.object("Kerb");
      kerb.transform().setPosition({side * 4.5f, 0.075f, 60});
      kerb.add<BoxCollider>()->size = {1.5f, 0.15f, 200};
      cw.w.wake(kerb);
    }
    auto& car = cw.addCar();
    car.KillOrStartEngine(1);
    cw.settle();
    cw.drive({Key::W}, 10.0f, [&] { return cw.speed() >= c.speed; });
    const float startX = cw.position().x;
    float lowest = 1.0f;
    float reached = 0.0f;
    cw.drive({Key::W, c.steer}, 4.0f, [&] {
      lowest = std::min(lowest, cw.uprightness());
      reached = std::max(reached, std::abs(cw.position().x - startX));
      return false;
    });
    EXPECT_GT(reached, 5.5f) << "the car drove over the kerb";
    EXPECT_GT(lowest, 0.7f) << "the body leans less than about 45 degrees";
    cw.drive({}, 3.0f);
    EXPECT_GT(cw.uprightness(), 0.95f) << "it comes to rest on its wheels";
  }
}

TEST(CarController, ReversesSlowlyAndBrakesBeforeChangingDirection) {
  CarWorld cw;
  auto& car = cw.addCar();
  car.KillOrStartEngine(1);
  cw.settle();
  cw.drive({Key::S}, 6.0f);
  EXPECT_LT(cw.speed(), -3.0f);
  EXPECT_GT(cw.speed(), -car.reverseSpeed - 0.5f);
  EXPECT_LT(cw.position().z, -5.0f);
  // W while rolling backwards brakes first: the car stops, then sets off forwards.
  float toStop = cw.drive({Key::W}, 3.0f, [&] { return cw.speed() > -0.1f; });
  EXPECT_LT(toStop, 1.5f);
  cw.drive({Key::W}, 2.0f);
  EXPECT_GT(cw.speed(), 3.0f);
}

TEST(CarController, ACarNobodyDrivesStopsAndStaysWhileOneCoastingRollsOn) {
  struct Case {
    const char* what;
    bool canControl;
    bool engineOn;
  } cases[] = {{"control taken away", false, true}, {"engine stopped, still in control", true, false}};
  float stopped[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    CarWorld cw;
    auto& car = cw.addCar();
    car.KillOrStartEngine(1);
    cw.settle();
    cw.drive({Key::W}, 10.0f, [&] { return cw.speed() >= 20.0f; });
    car.canControl = cases[i].canControl;
    car.KillOrStartEngine(cases[i].engineOn ? 1 : 0);
    float z0 = cw.position().z;
    // Held keys do nothing now.
    cw.drive({Key::W}, 4.0f);
    stopped[i] = cw.position().z - z0;
    if (!cases[i].canControl) {
      EXPECT_LT(std::abs(cw.speed()), 0.1f) << cases[i].what;
      glm::vec3 p = cw.position();
      cw.w.step(120);
      EXPECT_LT(glm::length(cw.position() - p), 0.05f) << cases[i].what << ": it stays where it stopped";
    } else {
      EXPECT_GT(cw.speed(), 10.0f) << cases[i].what << ": it rolls on, slowing gently";
      EXPECT_LT(cw.speed(), 20.0f) << cases[i].what;
    }
  }
  EXPECT_LT(stopped[0], stopped[1]);
}

TEST(CarController, WheelsFollowSuspensionSteeringAndRolling) {
  CarWorld cw;
  auto& car = cw.addCar();
  car.KillOrStartEngine(1);
  cw.settle();
  Transform& body = cw.car->transform();
  Object* fl = body.find("WheelFL");
  Object* rl = body.find("WheelRL");
  ASSERT_TRUE(fl && rl);
  // At rest each wheel sits at its designed place, raised by the suspension's compression.
  glm::vec3 local = glm::inverse(body.rotation()) * (fl->transform().position() - body.position());
  EXPECT_NEAR(local.x, -0.8f, 1e-3f);
  EXPECT_NEAR(local.z, 1.35f, 1e-3f);
  EXPECT_GT(local.y, -0.2f) << "the weight compresses the springs";
  EXPECT_LT(local.y, -0.2f + car.suspensionTravel);
  EXPECT_NEAR(fl->transform().position().y, car.wheelRadius, 0.02f) << "the wheel touches the road";

  // Rolling: the wheel turns about its axle as the car moves.
  glm::quat before = rl->transform().rotation();
  cw.drive({Key::W}, 0.5f);
  EXPECT_LT(std::abs(glm::dot(before, rl->transform().rotation())), 0.99f);

  // Steering right turns the front wheels' axles (the cylinders' own y axis) towards +z, not the rear ones.
  cw.drive({Key::D}, 0.3f);
  EXPECT_GT(car.steeringAngle(), 10.0f);
  glm::quat toCar = glm::inverse(body.rotation());
  glm::vec3 frontAxle = toCar * (fl->transform().rotation() * glm::vec3(0, 1, 0));
  glm::vec3 rearAxle = toCar * (rl->transform().rotation() * glm::vec3(0, 1, 0));
  EXPECT_NEAR(std::asin(frontAxle.z), glm::radians(car.steeringAngle()), 0.02f);
  EXPECT_NEAR(rearAxle.z, 0.0f, 1e-3f);
}

TEST(CarController, DrivesAgainAfterItsBodyLeftTheWorldOrWasParkedKinematic) {
  CarWorld cw;
  auto& car = cw.addCar();
  car.KillOrStartEngine(1);
  cw.settle();
  cw.drive({Key::W}, 1.0f);
  cw.car->setActive(false);
  cw.w.step(5);
  cw.car->setActive(true);
  cw.settle();
  ASSERT_TRUE(car.simulating());
  float z = cw.position().z;
  cw.drive({Key::W}, 2.0f);
  EXPECT_GT(cw.position().z - z, 5.0f) << "back in the world, it drives";

  // A kinematic twin waits where it was put; once made dynamic, it drives.
  cw.body->setKinematic(true);
  cw.w.step();
  z = cw.position().z;
  cw.drive({Key::W}, 1.0f);
  EXPECT_FLOAT_EQ(cw.position().z, z);
  cw.body->setKinematic(false);
  cw.settle();
  z = cw.position().z;
  cw.drive({Key::W}, 2.0f);
  EXPECT_GT(cw.position().z - z, 3.0f);
}

}  // namespace
}  // namespace hc
