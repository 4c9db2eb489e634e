// Traffic: road points chosen at random and driven to along the lanes, wheels that turn with the car, the
// front trigger, a waiting car at rest, a rammed car handed to physics, the driver figure.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/navigation/LaneAgent.h"
#include "platform/navigation/NavArea.h"
#include "platform/parallel/JobPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "population/AICarFrontCollider.h"
#include "population/AIWheels.h"
#include "population/CarAI.h"
#include "tests/population/PopulationFixture.h"

namespace hc::test {
namespace {

// A road 12 wide along z through the origin, `length` long, for the lanes.
void roadAlongZ(TestWorld& w, float length, float x = 0.0f) {
  Object& o = w.object("Road");
  o.transform().setPosition({x, 0, 0});
  o.add<NavArea>()->size = {12, 4, length};
  w.wake(o);
}

class TrafficTest : public CityTest {
 protected:
  Object& road(glm::vec3 at) {
    Object& o = w.object("RoadPoint");
    o.setTag("Road");
    o.transform().setPosition(at);
    w.wake(o);
    return o;
  }
  // A traffic car's body: tagged "Car", a box, a rigid body that floats (no ground needed).
  Object& carBody(const std::string& name, glm::vec3 at) {
    Object& o = w.object(name);
    o.setTag("Car");
    o.transform().setPosition(at);
    o.add<BoxCollider>()->size = {1.8f, 1.2f, 4.2f};
    auto* rb = o.add<RigidBody>();
    rb->useGravity = false;
    return o;
  }
};

TEST_F(TrafficTest, CarPicksItsNextRoadPointInsideTenUnits) {
  road({0, 0, 0});
  road({500, 0, 0});
  Object& car = w.object("Traffic");
  car.add<CarAI>();
  w.wake(car);
  auto* ai = car.get<CarAI>();
  w.step();
  ASSERT_EQ(ai->targets.size(), 2u);
  const int first = ai->currentTarget;
  glm::vec3 goal = ai->targets[static_cast<size_t>(first)]->transform().position();

  // Exactly 10 units away it drives on toward the same point.
  car.transform().setPosition(goal + glm::vec3(0, 0, 10));
  w.step(30);
  EXPECT_EQ(ai->currentTarget, first);
  EXPECT_FALSE(ai->reached);

  // At 9.99 it draws again, frame after frame while it is still that close, until the draw moves it on.
  car.transform().setPosition(goal + glm::vec3(0, 0, 9.99f));
  w.step(30);
  EXPECT_NE(ai->currentTarget, first);
  EXPECT_FALSE(ai->reached) << "set for one frame only";
}

TEST_F(TrafficTest, CarDrivesToItsRoadPointAlongItsLaneAtTheAgentsSpeed) {
  ground(400);
  roadAlongZ(w, 400);
  road({0, 0, 120});
  Object& car = w.engine().spawn("TrafficCar", {0, 0, 0}) ? *w.scene().find("TrafficCar") : w.object("none");
  auto* agent = car.get<LaneAgent>();
  ASSERT_NE(agent, nullptr);
  agent->speed = 6;
  agent->acceleration = 100;
  w.step(2);
  ASSERT_TRUE(agent->driving());
  EXPECT_EQ(agent->destination().z, 120.0f);
  w.step(60 * 5);
  // Five seconds at 6 units a second: 30 units, not twice that, on the right-hand lane of its heading.
  EXPECT_NEAR(car.transform().position().z, 30.0f, 1.5f);
  EXPECT_NEAR(car.transform().position().x, 2.64f, 0.05f);
  EXPECT_NEAR(car.get<RigidBody>()->speed(), 6.0f, 0.3f) << "its body shows the agent's speed";
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 15; ++i) {
    w.step();
    nearest = std::min(nearest, glm::distance(car.transform().position(), glm::vec3(0, 0, 120)));
  }
  EXPECT_LT(nearest, 10.0f) << "there, and choosing again";
}

TEST_F(TrafficTest, WithOneRoadPointTheCarStaysOnIt) {
  road({0, 0, 0});
  Object& car = w.object("Traffic");
  car.transform().setPosition({3, 0, 0});
  car.add<CarAI>();
  w.wake(car);
  w.step(20);
  EXPECT_EQ(car.get<CarAI>()->currentTarget, 0);
}

TEST_F(TrafficTest, WheelsTurnTenDegreesPerFramePerUnitOfSpeed) {
  Object& car = carBody("Traffic", {0, 5, 0});
  Object& wheel = w.object("WheelFL", &car);
  wheel.transform().setLocalEulerAngles({0, 30, 0});  // its own x axis is not the car's
  auto* spin = car.add<AIWheels>();
  spin->wheels = {wheel.handle()};
  w.wake(car);
  w.step(2);
  glm::quat rest = wheel.transform().localRotation();
  w.step(10);
  EXPECT_LT(glm::angle(rest * glm::inverse(wheel.transform().localRotation())), 1e-4f) << "a car at rest: still wheels";

  car.get<RigidBody>()->setVelocity({0, 0, 5});
  w.step();
  glm::quat before = wheel.transform().localRotation();
  w.step();
  ASSERT_NEAR(car.get<RigidBody>()->speed(), 5.0f, 1e-3f);
  glm::quat turn = glm::inverse(before) * wheel.transform().localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 50.0f, 0.05f);
  EXPECT_NEAR(std::abs(glm::axis(turn).x), 1.0f, 1e-4f) << "about the wheel's own x axis";
}

TEST_F(TrafficTest, FrontTriggerHoldsTheCarOnlyWhileAnotherCarIsInside) {
  Object& car = carBody("Traffic", {0, 1, 0});
  Object& front = w.object("FrontCollider", &car);
  front.transform().setLocalPosition({0, 0, 3});
  auto* box = front.add<BoxCollider>();
  box->isTrigger = true;
  box->size = {1.8f, 1.2f, 1.5f};
  front.add<AICarFrontCollider>();
  w.wake(car);
  auto* rb = car.get<RigidBody>();

  Object& walker = character("Walker", "Ped", {0, 0.2f, 20});
  w.wake(walker);
  Object& other = carBody("Other", {0, 1, 20});
  other.get<RigidBody>()->isKinematic = true;
  w.wake(other);
  w.step(3);
  ASSERT_FALSE(rb->isKinematic);

  walker.transform().setPosition({0, 0.2f, 3});
  w.step(5);
  EXPECT_FALSE(rb->isKinematic) << "a pedestrian in front changes nothing";
  walker.transform().setPosition({0, 0.2f, 30});

  other.transform().setPosition({0, 1, 5.5f});
  w.step(5);
  EXPECT_TRUE(rb->isKinematic);
  other.transform().setPosition({0, 1, 40});
  w.step(5);
  EXPECT_FALSE(rb->isKinematic);
}

// A traffic car held where it stands (a player at its door) writes nothing: its pose and wheels rest. Rammed
// from the side by a heavy body it is handed to physics: a plain dynamic body.
TEST_F(TrafficTest, AWaitingCarRestsAndARammedOneIsHandedToPhysics) {
  ground(400);
  roadAlongZ(w, 400);
  road({0, 0, 120});
  Object* a = w.engine().spawn("TrafficCar", {2.64f, 0, 0});
  ASSERT_NE(a, nullptr);
  auto* agent = a->get<LaneAgent>();
  auto* body = a->get<RigidBody>();
  agent->isStopped = true;
  w.step(60);
  ASSERT_TRUE(agent->driving());
  const glm::quat wheel = a->transform().find("WheelFL")->transform().localRotation();
  const glm::vec3 rest = a->transform().position();
  const uint64_t version = a->transform().version();
  w.step(60);
  EXPECT_EQ(a->transform().find("WheelFL")->transform().localRotation(), wheel) << "still wheels";
  EXPECT_EQ(a->transform().position(), rest);
  EXPECT_EQ(a->transform().version(), version) << "nothing written while it waits";
  EXPECT_TRUE(body->isKinematic);

  Object& box = w.object("Crate");
  box.transform().setPosition({-3, 0.8f, rest.z});
  box.add<BoxCollider>()->size = {1, 1, 1};
  auto* crate = box.add<RigidBody>();
  crate->mass = 2000;
  crate->useGravity = false;
  w.wake(box);
  crate->setVelocity({8, 0, 0});
  w.step(40);
  EXPECT_TRUE(agent->released());
  EXPECT_FALSE(body->isKinematic);
  const glm::vec3 hit = a->transform().position();
  body->addForce({6000, 0, 0}, ForceMode::Impulse);
  w.step(10);
  EXPECT_GT(a->transform().position().x - hit.x, 0.3f) << "its body reacts to forces";
}

TEST_F(TrafficTest, DriverFigureIsGoneTwoSecondsAfterItAppears) {
  Object* driver = w.engine().spawn("TempAI", {1, 0, 1});
  ASSERT_NE(driver, nullptr);
  ObjectHandle h = driver->handle();
  w.step(114);  // 1.9 s
  EXPECT_TRUE(h);
  w.step(9);
  EXPECT_FALSE(h);
}

// City traffic on a ground of 1000 x 1000 units with a grid of roads: the cars from their template, their
// road points, bodies, wheels and front triggers, with the engine's workers busy with the rest.
struct TrafficRun {
  std::vector<glm::vec3> positions;  // every car, every second
  std::vector<glm::quat> wheels;
  int moved = 0;
};

TrafficRun runTraffic(int threads) {
  TestWorld w;
  JobPool::use(w.engine(), threads);
  Object& g = w.object("Ground");
  g.add<PlaneCollider>()->size = {1000, 1000};
  w.wake(g);
  std::vector<glm::vec3> roads;
  for (int i = 0; i < 6; ++i) {
    const float at = -375.0f + 150.0f * static_cast<float>(i);
    for (bool alongX : {true, false}) {
      Object& r = w.object("Road");
      r.transform().setPosition(alongX ? glm::vec3(0, 0, at) : glm::vec3(at, 0, 0));
      r.add<NavArea>()->size = alongX ? glm::vec3(1000, 4, 12) : glm::vec3(12, 4, 1000);
      w.wake(r);
    }
  }
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      Object& r = w.object("RoadPoint");
      r.setTag("Road");
      r.transform().setPosition(
          {-375.0f + 150.0f * static_cast<float>(i), 0, -375.0f + 150.0f * static_cast<float>(j)});
      roads.push_back(r.transform().position());
      w.wake(r);
    }
  std::vector<Object*> cars;
  for (int i = 0; i < 30; ++i) cars.push_back(w.engine().spawn("TrafficCar", roads[static_cast<size_t>(i)]));
  w.step();
  TrafficRun run;
  for (int second = 0; second < 20; ++second) {
    w.step(60);
    for (Object* car : cars) {
      run.positions.push_back(car->transform().position());
      run.wheels.push_back(car->transform().find("WheelFL")->transform().localRotation());
    }
  }
  for (size_t i = 0; i < cars.size(); ++i)
    run.moved += glm::distance(cars[i]->transform().position(), roads[i]) > 50.0f;
  return run;
}

TEST(TrafficThreadsTest, TheSameSeedGivesTheSameTrafficOnOneThreadAndOnFour) {
  const TrafficRun one = runTraffic(1), four = runTraffic(4);
  EXPECT_GE(one.moved, 20) << "the traffic drives";
  ASSERT_EQ(one.positions.size(), four.positions.size());
  int differ = 0;
  for (size_t i = 0; i < one.positions.size(); ++i)
    differ += one.positions[i] != four.positions[i] || one.wheels[i] != four.wheels[i];
  EXPECT_EQ(differ, 0) << "cars placed or wheels turned differently";
}

}  // namespace
}  // namespace hc::test
