// The stunt run: gates driven through count once each, a cone knocked fails the run a second later, and the
// intro holds the game until the start button.
#include <gtest/gtest.h>

#include "missions/contract/MissionStatics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widgets.h"
#include "player/Spark.h"
#include "tests/support/TestWorld.h"
#include "vehicles/StuntCanvas.h"
#include "vehicles/StuntCar.h"

namespace hc::test {
namespace {

// Runs a stunt car through gates and cones in a small world and reads the outcome from the mission
// statics, where gates add to targetAchieved and a knocked cone sets isFailed. The helpers build
// tagged objects and wake them, and each test then steps frames and checks the counters. Some
// tests let physics bring the car to its target, while others hand a contact straight to the car
// so that the frame of the hit is exact.
class StuntTest : public ::testing::Test {
 protected:
  MissionsManagerStatics& missions() { return w.engine().statics<MissionsManagerStatics>(); }

  // A car of two colliders (its body and the reach around it), driving itself along +z with no gravity.
  Object& car(float speed) {
    Object& c = w.object("StuntCar");
    c.setTag("Car");
    auto* rb = c.add<RigidBody>();
    rb->mass = 1200;
    rb->useGravity = false;
    rb->freezeRotation = true;
    auto* body = c.add<BoxCollider>();
    body->size = {1.8f, 1.2f, 4.2f};
    body->center = {0, 0.8f, 0};
    auto* reach = c.add<BoxCollider>();
    reach->isTrigger = true;
    // Reaches 2.9 ahead of the car's origin against the body's 2.1, so both colliders enter the
    // same gate, at different moments.
    reach->size = {3.4f, 2, 5.8f};
    reach->center = {0, 1, 0};
    c.add<StuntCar>();
    w.wake(c);
    rb->setVelocity({0, 0, speed});
    return c;
  }
  Object& gate(float z) {
    Object& g = w.object("Gate");
    g.setTag("StuntTarget");
    g.transform().setPosition({0, 0, z});
    auto* box = g.add<BoxCollider>();
    box->isTrigger = true;
    box->size = {8, 4, 1};
    w.wake(g);
    return g;
  }
  Object& cone(glm::vec3 at) {
    Object& c = w.object("Cone");
    c.setTag("TrafficCone");
    c.transform().setPosition(at);
    c.add<RigidBody>()->mass = 3;
    auto* box = c.add<BoxCollider>();
    box->size = {0.4f, 0.7f, 0.4f};
    box->center = {0, 0.35f, 0};
    w.wake(c);
    return c;
  }
  int sparks() { return static_cast<int>(w.scene().findWithComponent(typeOf<Spark>()).size()); }

  TestWorld w;
};

TEST_F(StuntTest, EveryGateDrivenThroughCountsOnceAndGoes) {
  Object& g1 = gate(10);
  gate(25);
  gate(40);
  // The handle tests false once the gate is destroyed, which a plain reference could not show.
  ObjectHandle first = g1.handle();
  car(15);
  // At 15 a second the car is at z = 15 after 60 frames: past the gate at 10, its reach ending at
  // 17.9, short of the gate at 25.
  w.step(60);
  EXPECT_FALSE(first);
  EXPECT_FLOAT_EQ(missions().targetAchieved, 1.0f) << "two colliders meet the gate, one target counts";
  w.step(120);
  EXPECT_FLOAT_EQ(missions().targetAchieved, 3.0f);
  EXPECT_TRUE(w.scene().findAllWithTag("StuntTarget").empty());
  EXPECT_FALSE(missions().isFailed);
}

TEST_F(StuntTest, AConeThrowsSparksAtOnceAndFailsTheRunExactlyASecondLater) {
  Object& c = car(0);
  Object& k = cone({0, 0, 6});
  w.step();
  Contact hit;
  // The car stands still, well short of the cone at z = 6, so this contact alone accounts for the
  // spark counted below.
  hit.other = hit.otherBody = k.handle();
  c.get<StuntCar>()->onCollisionEnter(hit);
  EXPECT_EQ(sparks(), 1);
  Object* spark = w.scene().findWithComponent(typeOf<Spark>()).front();
  EXPECT_LT(glm::distance(spark->transform().position(), k.transform().position()), 1e-3f);
  w.step(59);
  EXPECT_FALSE(missions().isFailed) << "not before the second is up";
  w.step(2);
  EXPECT_TRUE(missions().isFailed);
  EXPECT_EQ(missions().failure, MissionFailure::ConeHit);
  EXPECT_NE(w.scene().find("Cone"), nullptr) << "the cone stays";
}

TEST_F(StuntTest, TwoConesHalfASecondApartFailTheRunTwice) {
  Object& c = car(0);
  Object& k1 = cone({-2, 0, 6});
  Object& k2 = cone({2, 0, 6});
  w.step();
  auto bump = [&](Object& k) {
    Contact hit;
    hit.other = hit.otherBody = k.handle();
    c.get<StuntCar>()->onCollisionEnter(hit);
  };
  bump(k1);
  w.step(30);
  bump(k2);
  EXPECT_EQ(sparks(), 2);
  // 61 frames after the first bump but only 31 after the second, so only the first failure is due.
  w.step(31);
  EXPECT_TRUE(missions().isFailed) << "one second after the first";
  // Cleared by hand, since a flag left set would hide the second failure. The checks then fall 56
  // and 62 frames after the second bump.
  missions().isFailed = false;
  w.step(25);
  EXPECT_FALSE(missions().isFailed);
  w.step(6);
  EXPECT_TRUE(missions().isFailed) << "and again one second after the second";
}

TEST_F(StuntTest, AConeKnockedAfterEveryGateStillFailsTheRun) {
  Object& g = w.object("Ground");
  g.add<PlaneCollider>()->size = {100, 100};
  w.wake(g);
  gate(4);
  car(12);
  cone({0, 0, 14});
  // 70 frames at 12 a second would cover 14 units, and the body's front meets the cone's near face
  // at 13.8 when the car is at 11.7, after about 59 frames.
  w.step(70);  // through the gate, then into the cone
  EXPECT_FLOAT_EQ(missions().targetAchieved, 1.0f);
  EXPECT_GE(sparks(), 1);
  w.step(75);
  EXPECT_TRUE(missions().isFailed);
}

TEST_F(StuntTest, IntroHoldsTheGameUntilStart) {
  Object& screen = w.object("StuntCanvas");
  screen.add<Canvas>();
  auto* intro = screen.add<StuntCanvas>();
  w.wake(screen);
  Object& c = car(10);
  w.step();
  EXPECT_FLOAT_EQ(w.engine().timeScale(), 0.0f);
  // Taken after the first frame, so movement before the intro stopped time does not count.
  const float z = c.transform().position().z;
  w.step(60);
  EXPECT_FLOAT_EQ(c.transform().position().z, z) << "nothing moves behind the intro";
  intro->StartLevel();
  EXPECT_FLOAT_EQ(w.engine().timeScale(), 1.0f);
  EXPECT_FALSE(screen.get<Canvas>()->shown());
  w.step(30);
  // Half a second at 10 a second is about 5 units, so 3 leaves a margin.
  EXPECT_GT(c.transform().position().z, z + 3.0f);
}

}  // namespace
}  // namespace hc::test
