// Traffic: road points chosen at random, wheels that turn with the car, the front trigger, the driver figure.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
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

TEST_F(TrafficTest, CarDrivesToItsRoadPointOnTheNavigationMeshAtTheAgentsSpeed) {
  ground(300);
  road({0, 0, 120});
  Object& car = w.engine().spawn("TrafficCar", {0, 0, 0}) ? *w.scene().find("TrafficCar") : w.object("none");
  auto* agent = car.get<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  agent->speed = 6;
  agent->acceleration = 100;
  w.step(2);
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(agent->destination().z, 120.0f);
  w.step(60 * 5);
  // Five seconds at 6 units a second: 30 units, not twice that.
  EXPECT_NEAR(car.transform().position().z, 30.0f, 1.5f);
  EXPECT_NEAR(car.get<RigidBody>()->speed(), 6.0f, 0.3f) << "its body shows the agent's speed";
  w.step(60 * 15);
  EXPECT_LT(glm::distance(car.transform().position(), glm::vec3(0, 0, 120)), 10.5f) << "there, and choosing again";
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

// A traffic car that stands still (given no speed, as at a crossing) lets its body fall asleep, and its
// wheels and road-point checks rest; a push wakes it and moves it, and a car stopping in front of it holds
// it (kinematic) until that car drives on.
TEST_F(TrafficTest, AWaitingCarSleepsAndWakesWhenPushedOrWhenTheCarInFrontMovesOn) {
  ground(300);
  road({0, 0, 120});
  Object* a = w.engine().spawn("TrafficCar", {0, 0, 0});
  ASSERT_NE(a, nullptr);
  auto* agent = a->get<NavMeshAgent>();
  auto* body = a->get<RigidBody>();
  agent->speed = 0;
  w.step(60 * 3);
  ASSERT_TRUE(agent->hasPath()) << "waiting on its way, not arrived";
  EXPECT_TRUE(body->isSleeping()) << "at rest for three seconds";
  const glm::quat wheel = a->transform().find("WheelFL")->transform().localRotation();
  const glm::vec3 rest = a->transform().position();
  w.step(60);
  EXPECT_TRUE(body->isSleeping());
  EXPECT_EQ(a->transform().find("WheelFL")->transform().localRotation(), wheel) << "still wheels";
  EXPECT_EQ(a->transform().position(), rest);

  // Pushed from the side by a heavy box: it wakes and gives way.
  Object& box = w.object("Crate");
  box.transform().setPosition({-4, 0.8f, 0});
  box.add<BoxCollider>()->size = {1, 1, 1};
  auto* crate = box.add<RigidBody>();
  crate->mass = 2000;
  crate->useGravity = false;
  w.wake(box);
  crate->setVelocity({8, 0, 0});
  bool woke = false;
  for (int i = 0; i < 60 && !woke; ++i) {
    w.step();
    woke = !body->isSleeping();
  }
  EXPECT_TRUE(woke);
  w.step(10);
  EXPECT_GT(a->transform().position().x - rest.x, 0.05f) << "pushed along";
  box.transform().setPosition({-40, 0.8f, 0});
  crate->setVelocity({0, 0, 0});
  w.step(60 * 3);
  EXPECT_TRUE(body->isSleeping()) << "asleep again once left alone";

  // A car that stops in its front trigger holds it; once that one drives on its body is free again.
  const glm::vec3 here = a->transform().position();
  Object* b = w.engine().spawn("TrafficCar", here + glm::vec3(0, 0, 5.5f));
  ASSERT_NE(b, nullptr);
  auto* other = b->get<NavMeshAgent>();
  other->speed = 0;
  w.step(10);
  EXPECT_TRUE(body->isKinematic) << "a car in front";
  other->speed = 9;
  other->acceleration = 20;
  w.step(60 * 2);
  ASSERT_GT(glm::distance(b->transform().position(), here), 12.0f) << "the car in front drove on";
  EXPECT_FALSE(body->isKinematic);
  EXPECT_FALSE(body->isSleeping());
  body->addForce({0, 0, 3000}, ForceMode::Impulse);
  w.step();
  EXPECT_GT(glm::distance(a->transform().position(), here), 0.01f) << "its body reacts to forces again";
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

// City traffic on a ground of 1000 x 1000 units, whose navigation mesh is four regions stepped on the
// engine's workers: the cars from their template, their road points, bodies, wheels and front triggers.
struct TrafficRun {
  std::vector<glm::vec3> positions;  // every car, every second
  std::vector<glm::quat> wheels;
  int regions = 0;
  int changedRegion = 0;  // cars that drove into another region
};

TrafficRun runTraffic(int threads) {
  TestWorld w;
  JobPool::use(w.engine(), threads);
  Object& g = w.object("Ground");
  g.add<PlaneCollider>()->size = {1000, 1000};
  w.wake(g);
  std::vector<glm::vec3> roads;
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
  auto* nav = w.scene().system<NavigationWorld>();
  TrafficRun run;
  run.regions = nav->regionCount();
  std::vector<int> started;
  for (Object* car : cars) started.push_back(nav->regionOf(*car->get<NavMeshAgent>()));
  for (int second = 0; second < 20; ++second) {
    w.step(60);
    for (Object* car : cars) {
      run.positions.push_back(car->transform().position());
      run.wheels.push_back(car->transform().find("WheelFL")->transform().localRotation());
    }
  }
  for (size_t i = 0; i < cars.size(); ++i)
    run.changedRegion += nav->regionOf(*cars[i]->get<NavMeshAgent>()) != started[i];
  return run;
}

TEST(TrafficThreadsTest, TheSameSeedGivesTheSameTrafficOnOneThreadAndOnFour) {
  const TrafficRun one = runTraffic(1), four = runTraffic(4);
  EXPECT_EQ(one.regions, 4);
  EXPECT_GE(one.changedRegion, 5) << "cars cross the lines between regions";
  ASSERT_EQ(one.positions.size(), four.positions.size());
  int differ = 0;
  for (size_t i = 0; i < one.positions.size(); ++i)
    differ += one.positions[i] != four.positions[i] || one.wheels[i] != four.wheels[i];
  EXPECT_EQ(differ, 0) << "cars placed or wheels turned differently";
  EXPECT_EQ(one.changedRegion, four.changedRegion);
}

}  // namespace
}  // namespace hc::test
