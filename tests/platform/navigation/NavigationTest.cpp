// Agents on meshes baked from small scenes built in code: going around walls, stopping, disabled agents,
// and what the console's velocity probe reads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class NavigationTest : public ::testing::Test {
 protected:
  explicit NavigationTest(EngineConfig config = test::TestWorld::quietConfig()) : w(config) {}

  Object& ground(glm::vec2 size = {40, 40}) {
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = size;
    w.wake(g);
    return g;
  }
  // A wall across the z axis at z = 0: `length` along x, 2 high, 1 thick.
  Object& wall(float length) {
    Object& o = w.object("Wall");
    o.transform().setPosition({0, 1, 0});
    o.add<BoxCollider>()->size = {length, 2, 1};
    w.wake(o);
    return o;
  }
  NavMeshAgent& agent(glm::vec3 at, const std::string& name = "Walker") {
    Object& o = w.object(name);
    o.transform().setPosition(at);
    NavMeshAgent* a = o.add<NavMeshAgent>();
    w.wake(o);
    return *a;
  }
  NavigationWorld& nav() { return *w.scene().system<NavigationWorld>(); }
  // Steps until the agent has no path left, at most `seconds`; the seconds it took.
  float walk(NavMeshAgent& a, float seconds) {
    int frames = 0;
    do {
      w.step();
      ++frames;
    } while ((a.hasPath() || a.pathPending()) && frames < seconds * 60);
    return frames / 60.0f;
  }

  test::TestWorld w;
};

TEST_F(NavigationTest, AgentGoesAroundAWallToReachThePointBehindIt) {
  ground();
  wall(10);
  NavMeshAgent& a = agent({0, 0, -5});
  const glm::vec3 goal(0, 0, 5);
  ASSERT_TRUE(a.setDestination(goal));
  float widest = 0;
  for (int i = 0; i < 60 * 15 && (a.hasPath() || a.pathPending()); ++i) {
    w.step();
    glm::vec3 p = a.transform().position();
    widest = std::max(widest, std::abs(p.x));
    // Never through the wall, nor so close that its body would be in it.
    EXPECT_FALSE(std::abs(p.x) < 5.0f + a.radius - 0.1f && std::abs(p.z) < 0.5f + a.radius - 0.1f)
        << "inside the wall at " << p.x << ", " << p.z;
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "off the ground";
  }
  ASSERT_TRUE(nav().hasMesh());
  EXPECT_GT(widest, 5.0f) << "it did not go round the end of the wall";
  EXPECT_LT(flat(a.transform().position(), goal), 0.1f);
  EXPECT_FALSE(a.hasPath());
  EXPECT_FLOAT_EQ(a.remainingDistance(), 0.0f);
  EXPECT_LT(glm::length(a.velocity()), 0.05f);
  // It faces where it was going when it got there (+z, give or take the last turn round the wall).
  EXPECT_GT(a.transform().forward().z, 0.5f);
}

TEST_F(NavigationTest, PathLengthCountsTheWayRoundAndShrinksAsItWalks) {
  ground();
  wall(10);
  NavMeshAgent& a = agent({0, 0, -5});
  a.setDestination({0, 0, 5});
  w.step(2);
  ASSERT_TRUE(a.hasPath());
  float first = a.remainingDistance();
  // Round either end of the wall: at least 2 x sqrt(5^2 + 5^2), far more than the straight 10.
  EXPECT_GT(first, 14.0f);
  EXPECT_LT(first, 20.0f);
  w.step(60);
  EXPECT_LT(a.remainingDistance(), first - 2.0f);
}

TEST_F(NavigationTest, DisabledAgentIgnoresDestinationsAndComesBackWithoutOne) {
  ground();
  NavMeshAgent& a = agent({0, 0, 0});
  w.step();
  a.setEnabled(false);
  EXPECT_FALSE(a.setDestination({10, 0, 0}));
  w.step(60);
  EXPECT_LT(flat(a.transform().position(), {0, 0, 0}), 1e-3f);
  EXPECT_FALSE(a.hasPath());

  // Back on, it does not remember the ignored request.
  a.setEnabled(true);
  w.step(60);
  EXPECT_LT(flat(a.transform().position(), {0, 0, 0}), 1e-3f);

  // Switched off while walking, it stops where it is and forgets where it was going.
  a.setDestination({10, 0, 0});
  w.step(30);
  glm::vec3 there = a.transform().position();
  ASSERT_GT(there.x, 0.5f);
  a.setEnabled(false);
  w.step(60);
  EXPECT_EQ(a.transform().position(), there);
  EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
  a.setEnabled(true);
  w.step(60);
  EXPECT_LT(flat(a.transform().position(), there), 1e-3f);
  EXPECT_FALSE(a.hasPath());
}

TEST_F(NavigationTest, AgentOnAnInactiveObjectDoesNotMove) {
  ground();
  NavMeshAgent& a = agent({0, 0, 0});
  w.step();
  a.object().setActive(false);
  EXPECT_FALSE(a.setDestination({5, 0, 0}));
  w.step(60);
  a.object().setActive(true);
  w.step(60);
  EXPECT_LT(flat(a.transform().position(), {0, 0, 0}), 1e-3f);
}

TEST_F(NavigationTest, StopHoldsTheAgentOnItsPathAndResumeCarriesOn) {
  ground();
  NavMeshAgent& a = agent({-10, 0, 0});
  a.setDestination({10, 0, 0});
  w.step(60);
  ASSERT_GT(a.transform().position().x, -9.0f);
  a.stop();
  w.step();
  glm::vec3 held = a.transform().position();
  w.step(60);
  EXPECT_LT(flat(a.transform().position(), held), 1e-3f);
  EXPECT_LT(glm::length(a.velocity()), 1e-3f);
  EXPECT_TRUE(a.isStopped);
  EXPECT_TRUE(a.hasPath()) << "a stop keeps the path";

  a.resume();
  walk(a, 15);
  EXPECT_LT(flat(a.transform().position(), {10, 0, 0}), 0.1f);
}

// An agent given no speed on its way (a car waiting at a crossing) rests: it keeps its path and its place
// in the others' way, and drives on along the path as soon as it has a speed again.
TEST_F(NavigationTest, AnAgentWithNoSpeedKeepsItsPathStaysInTheWayAndDrivesOnAtOnce) {
  ground();
  NavMeshAgent& a = agent({-10, 0, 0}, "Waiting");
  a.setDestination({10, 0, 0});
  w.step(30);
  const float speed = a.speed;
  a.speed = 0;
  w.step(30);
  const glm::vec3 held = a.transform().position();
  const float left = a.remainingDistance();
  ASSERT_GT(left, 5.0f);
  w.step(30);
  EXPECT_TRUE(a.hasPath());
  EXPECT_FALSE(a.pathPending());
  EXPECT_NEAR(a.remainingDistance(), left, 1e-3f);
  EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
  EXPECT_LT(flat(a.transform().position(), held), 1e-3f);

  // Another walks through where it waits and goes round it.
  NavMeshAgent& b = agent(held + glm::vec3(8, 0, 0.1f), "Passer");
  w.step();
  b.setDestination(held - glm::vec3(8, 0, 0));
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 8; ++i) {
    w.step();
    nearest = std::min(nearest, flat(a.transform().position(), b.transform().position()));
  }
  EXPECT_GT(nearest, a.radius + b.radius - 0.2f);
  EXPECT_LT(flat(b.transform().position(), held - glm::vec3(8, 0, 0)), 0.5f);

  a.speed = speed;
  const glm::vec3 from = a.transform().position();
  w.step(10);
  EXPECT_GT(a.transform().position().x - from.x, 0.09f) << "on its way again at once (8 units/s² from a standstill)";
  walk(a, 15);
  EXPECT_LT(flat(a.transform().position(), {10, 0, 0}), 0.1f);
}

TEST_F(NavigationTest, GameSpeedZeroFreezesAgents) {
  ground();
  NavMeshAgent& a = agent({-10, 0, 0});
  a.setDestination({10, 0, 0});
  w.step(30);
  w.engine().setTimeScale(0.0f);
  glm::vec3 held = a.transform().position();
  w.step(60);
  EXPECT_EQ(a.transform().position(), held);
  w.engine().setTimeScale(1.0f);
  w.step(30);
  EXPECT_GT(a.transform().position().x, held.x + 0.5f);
}

TEST_F(NavigationTest, StoppingDistanceIsHonoured) {
  ground();
  NavMeshAgent& a = agent({-8, 0, 0});
  const glm::vec3 goal(8, 0, 0);
  for (float stopping : {0.0f, 1.5f, 4.0f}) {
    SCOPED_TRACE(stopping);
    a.transform().setPosition({-8, 0, 0});
    a.stoppingDistance = stopping;
    a.setDestination(goal);
    float closest = 1e9f;
    for (int i = 0; i < 60 * 10 && (a.hasPath() || a.pathPending()); ++i) {
      w.step();
      closest = std::min(closest, flat(a.transform().position(), goal));
    }
    EXPECT_FALSE(a.hasPath());
    // It comes to rest short of the goal by the stopping distance, and never went nearer.
    w.step(30);
    float rest = flat(a.transform().position(), goal);
    EXPECT_NEAR(rest, stopping, 0.1f);
    EXPECT_GE(closest, stopping - 0.05f);
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    a.resetPath();
  }
}

// The console's answer as numbers: "ok 1 2 3" -> {1, 2, 3}.
std::vector<float> numbers(const std::vector<std::string>& out) {
  std::vector<float> v;
  if (out.empty() || out.back().rfind("ok ", 0) != 0) return v;
  std::istringstream in(out.back().substr(3));
  for (float f; in >> f;) v.push_back(f);
  return v;
}

TEST_F(NavigationTest, SpeedIsTheAgentsAndTheConsoleReadsItsVelocity) {
  ground();
  NavMeshAgent& a = agent({-15, 0, 0});
  a.speed = 2.0f;
  a.setDestination({15, 0, 0});
  w.step(120);
  EXPECT_NEAR(glm::length(a.velocity()), 2.0f, 0.05f);
  EXPECT_GT(a.transform().forward().x, 0.99f) << "it faces the way it walks";
  Console console(w.engine());
  std::vector<float> v = numbers(console.run("get Walker velocity"));
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[0], 2.0f, 0.05f);
  EXPECT_NEAR(v[2], 0.0f, 0.05f);
  std::vector<float> speed = numbers(console.run("get Walker speed"));
  ASSERT_EQ(speed.size(), 1u);
  EXPECT_NEAR(speed[0], 2.0f, 0.05f);

  // Speed 0 holds it where it is.
  a.speed = 0.0f;
  w.step(60);
  glm::vec3 held = a.transform().position();
  w.step(30);
  EXPECT_LT(flat(a.transform().position(), held), 1e-3f);
  EXPECT_EQ(console.run("get Walker speed").back(), "ok 0");
}

TEST_F(NavigationTest, ConsoleReadsTheRigidBodyBeforeTheAgent) {
  ground();
  Object& o = w.object("Car");
  o.transform().setPosition({0, 0.5f, 0});
  o.add<BoxCollider>();
  RigidBody* rb = o.add<RigidBody>();
  rb->useGravity = false;
  NavMeshAgent* a = o.add<NavMeshAgent>();
  a->baseOffset = 0.5f;
  w.wake(o);
  w.step();
  rb->setVelocity({0, 7, 0});
  Console console(w.engine());
  EXPECT_EQ(console.run("get Car velocity").back(), "ok 0 7 0");

  // Driven by its agent, the body moves with the agent's velocity, and that is what the console reads.
  rb->setVelocity({0, 0, 0});
  a->speed = 4.0f;
  a->setDestination({0, 0, 15});
  w.step(90);
  EXPECT_GT(o.transform().position().z, 2.0f);
  EXPECT_NEAR(o.transform().position().y, 0.5f, 0.05f) << "its origin rides baseOffset above the mesh";
  std::vector<float> speed = numbers(console.run("get Car speed"));
  ASSERT_EQ(speed.size(), 1u);
  EXPECT_NEAR(speed[0], 4.0f, 0.1f);
  EXPECT_NEAR(rb->velocity().z, a->velocity().z, 1e-3f);
  walk(*a, 10);
  EXPECT_LT(rb->speed(), 0.05f) << "the body stops with the agent";
}

TEST_F(NavigationTest, MovingTheObjectPutsTheAgentThere) {
  ground();
  NavMeshAgent& a = agent({-10, 0, -10});
  a.setDestination({10, 0, 10});
  w.step(30);
  // A teleport across the map: the agent walks on from there, not from where it was.
  a.transform().setPosition({10, 0, -10});
  w.step(30);
  glm::vec3 p = a.transform().position();
  EXPECT_GT(p.x, 9.0f);
  EXPECT_GT(p.z, -10.0f);
  walk(a, 10);
  EXPECT_LT(flat(a.transform().position(), {10, 0, 10}), 0.1f);
}

TEST_F(NavigationTest, AskingForTheSameDestinationAgainAfterBeingMovedOffItGoesBack) {
  ground();
  NavMeshAgent& a = agent({0, 0, 0});
  const glm::vec3 goal(5, 0, 0);
  a.setDestination(goal);
  walk(a, 10);
  ASSERT_LT(flat(a.transform().position(), goal), 0.1f);
  // Asked again where it stands: nothing to do.
  a.setDestination(goal);
  w.step();
  EXPECT_FALSE(a.hasPath() || a.pathPending());
  // Knocked 3 units away, the same request takes it back.
  a.transform().setPosition({5, 0, 3});
  w.step();
  a.setDestination(goal);
  walk(a, 10);
  EXPECT_LT(flat(a.transform().position(), goal), 0.1f);
}

TEST_F(NavigationTest, AgentsPassEachOtherWithoutWalkingThroughEachOther) {
  ground();
  NavMeshAgent& a = agent({-6, 0, 0}, "A");
  NavMeshAgent& b = agent({6, 0, 0.1f}, "B");
  a.setDestination({6, 0, 0});
  b.setDestination({-6, 0, 0});
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 10; ++i) {
    w.step();
    nearest = std::min(nearest, flat(a.transform().position(), b.transform().position()));
  }
  EXPECT_GT(nearest, a.radius + b.radius - 0.2f);
  EXPECT_LT(flat(a.transform().position(), {6, 0, 0}), 0.5f);
  EXPECT_LT(flat(b.transform().position(), {-6, 0, 0}), 0.5f);
}

// Agents far from everything skip avoidance; it must come back in time for a head-on meeting, of walkers
// and of fast, wide traffic cars alike, and an agent that has passed carries on straight.
TEST_F(NavigationTest, HeadOnAgentsSteerRoundEachOtherOnceTheyComeNear) {
  struct Case {
    const char* what;
    float radius, speed, acceleration, start;
  };
  const Case cases[] = {
      {"walkers", 0.5f, 3.5f, 8.0f, 15.0f},
      {"traffic cars", 1.3f, 9.0f, 6.0f, 45.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld world;
    Object& g = world.object("Ground");
    g.add<PlaneCollider>()->size = {120, 40};
    world.wake(g);
    NavMeshAgent* sides[2];
    for (int i = 0; i < 2; ++i) {
      Object& o = world.object(i ? "B" : "A");
      o.transform().setPosition({i ? c.start : -c.start, 0, i ? 0.1f : 0.0f});
      sides[i] = o.add<NavMeshAgent>();
      sides[i]->radius = c.radius;
      sides[i]->speed = c.speed;
      sides[i]->acceleration = c.acceleration;
      world.wake(o);
    }
    world.step();
    sides[0]->setDestination({c.start, 0, 0});
    sides[1]->setDestination({-c.start, 0, 0});
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 20; ++i) {
      world.step();
      nearest = std::min(nearest, flat(sides[0]->transform().position(), sides[1]->transform().position()));
    }
    EXPECT_GT(nearest, 2.0f * c.radius - 0.2f);
    EXPECT_LT(flat(sides[0]->transform().position(), {c.start, 0, 0}), 0.5f);
    EXPECT_LT(flat(sides[1]->transform().position(), {-c.start, 0, 0}), 0.5f);
  }
}

TEST_F(NavigationTest, ACrowdLargerThanTheFirstOneAndAWideAgentAllWalk) {
  ground({80, 80});
  std::vector<NavMeshAgent*> crowd;
  for (int i = 0; i < 100; ++i) {
    NavMeshAgent& a = agent({-27.0f + 3.0f * static_cast<float>(i % 10), 0, -30.0f + 3.0f * static_cast<float>(i / 10)},
                            "Walker" + std::to_string(i));
    crowd.push_back(&a);
  }
  w.step();
  // One wider than any before it joins after the others are walking.
  NavMeshAgent& wide = agent({30, 0, -30}, "Wide");
  wide.radius = 3.0f;
  for (NavMeshAgent* a : crowd) a->setDestination(a->transform().position() + glm::vec3(0, 0, 30));
  wide.setDestination({30, 0, 0});
  w.step(60 * 12);
  int there = 0;
  for (NavMeshAgent* a : crowd) {
    EXPECT_TRUE(a->isOnNavMesh());
    there += a->transform().position().z > -2.0f;
  }
  EXPECT_GE(there, 95) << "a crowd of 100 walking 30 units in 12 s";
  EXPECT_GT(wide.transform().position().z, -5.0f);
}

TEST_F(NavigationTest, UnreachableDestinationTakesTheAgentAsNearAsItCanGet) {
  ground();
  // A pen of four walls round (0, 0, 10): the inside cannot be reached.
  for (auto [pos, size] :
       {std::pair{glm::vec3(0, 1, 7), glm::vec3(8, 2, 1)}, std::pair{glm::vec3(0, 1, 13), glm::vec3(8, 2, 1)},
        std::pair{glm::vec3(-3.5f, 1, 10), glm::vec3(1, 2, 6)},
        std::pair{glm::vec3(3.5f, 1, 10), glm::vec3(1, 2, 6)}}) {
    Object& o = w.object("Pen");
    o.transform().setPosition(pos);
    o.add<BoxCollider>()->size = size;
    w.wake(o);
  }
  NavMeshAgent& a = agent({0, 0, -5});
  a.setDestination({0, 0, 10});
  float took = 0;
  for (; took < 15 && (a.hasPath() || a.pathPending()); took += 1.0f / 60) {
    w.step();
    if (std::getenv("HC_NAV_TRACE")) {
      glm::vec3 q = a.transform().position();
      std::printf("%.2f %.2f %.2f %.2f v=%.2f\n", took, q.x, q.y, q.z, glm::length(a.velocity()));
    }
  }
  EXPECT_LT(took, 15.0f) << "it never settled";
  glm::vec3 p = a.transform().position();
  // Outside the pen, against one of its walls (4.5 units from the middle at best, 6 at the corners).
  EXPECT_FALSE(std::abs(p.x) < 4.0f && p.z > 6.5f && p.z < 13.5f) << p.x << ", " << p.z;
  EXPECT_LT(flat(p, {0, 0, 10}), 5.5f);
  EXPECT_FALSE(a.hasPath());
  EXPECT_LT(glm::length(a.velocity()), 0.05f);
}

TEST_F(NavigationTest, SceneWithNothingWalkableSaysSoAndAgentsStay) {
  NavMeshAgent& a = agent({0, 0, 0});
  a.setDestination({5, 0, 0});
  w.step(10);
  EXPECT_FALSE(nav().hasMesh());
  EXPECT_EQ(
      w.log().count("Navigation: scene \"Test\" has no walkable geometry; its navigation agents stay where they are"),
      1);
  EXPECT_EQ(a.transform().position(), glm::vec3(0, 0, 0));
  EXPECT_FALSE(a.hasPath());

  // Ground laid later is found on a later look, and the waiting request is carried out.
  ground();
  w.step(40);
  EXPECT_TRUE(nav().hasMesh());
  walk(a, 10);
  EXPECT_LT(flat(a.transform().position(), {5, 0, 0}), 0.1f);
}

TEST_F(NavigationTest, AgentOffTheMeshWaitsSaysSoOnceAndJoinsWhenTheMeshReachesIt) {
  ground();
  NavMeshAgent& a = agent({100, 0, 100});
  w.step(30);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(w.log().count("Navigation: the agent on \"Walker\" at (100.00, 0.00, 100.00) is not near the navigation "
                          "mesh; it waits there"),
            1);
  EXPECT_EQ(a.transform().position(), glm::vec3(100, 0, 100));

  // Ground laid under it and baked again: it stands on the new mesh and walks.
  Object& far = w.object("FarGround");
  far.transform().setPosition({100, 0, 100});
  far.add<PlaneCollider>()->size = {20, 20};
  w.wake(far);
  ASSERT_TRUE(nav().rebuild());
  w.step();
  EXPECT_TRUE(a.isOnNavMesh());
  a.setDestination({105, 0, 100});
  walk(a, 10);
  EXPECT_LT(flat(a.transform().position(), {105, 0, 100}), 0.1f);
}

TEST_F(NavigationTest, DynamicBodiesAndTriggersAreNotBakedIn) {
  ground();
  // A crate that can be pushed and a trigger volume, both across the way: neither blocks the mesh.
  Object& crate = w.object("Crate");
  crate.transform().setPosition({0, 1, 0});
  crate.add<BoxCollider>()->size = {30, 2, 1};
  crate.add<RigidBody>()->useGravity = false;
  w.wake(crate);
  Object& zone = w.object("Zone");
  zone.transform().setPosition({0, 1, 3});
  auto* t = zone.add<BoxCollider>();
  t->size = {30, 2, 1};
  t->isTrigger = true;
  w.wake(zone);
  NavMeshAgent& a = agent({0, 0, -5});
  a.setDestination({0, 0, 5});
  w.step(2);
  ASSERT_TRUE(a.hasPath());
  EXPECT_NEAR(a.remainingDistance(), 10.0f, 0.2f) << "the way is straight across";
  EXPECT_EQ(nav().gatherGeometry().triangleCount(), 12u) << "only the ground";
}

class NavigationStoreTest : public NavigationTest {
 protected:
  static EngineConfig withData() {
    EngineConfig c = test::TestWorld::quietConfig();
    c.dataDir = std::filesystem::temp_directory_path() / ("hc-nav-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(c.dataDir);
    return c;
  }
  NavigationStoreTest() : NavigationTest(withData()) {}
  ~NavigationStoreTest() override { std::filesystem::remove_all(w.engine().dataDir()); }
};

TEST_F(NavigationStoreTest, SlowBakeIsStoredAndReadBackAndADamagedStoreIsBakedAgain) {
  ground();
  wall(10);
  nav().setStoreAbove(0.0);
  ASSERT_TRUE(nav().rebuild());
  EXPECT_FALSE(nav().lastBake().fromStore);
  std::filesystem::path file = w.engine().dataDir() / "navmesh" / "Test.bin";
  ASSERT_TRUE(std::filesystem::exists(file));
  int polygons = nav().lastBake().polygons;

  ASSERT_TRUE(nav().rebuild());
  EXPECT_TRUE(nav().lastBake().fromStore);
  EXPECT_EQ(nav().lastBake().polygons, polygons);

  // One flipped byte in a tile: the store is not trusted, the mesh is baked again and still works.
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(200);
    char c = 0;
    f.read(&c, 1);
    f.seekp(200);
    c = static_cast<char>(c ^ 0x5a);
    f.write(&c, 1);
  }
  ASSERT_TRUE(nav().rebuild());
  EXPECT_FALSE(nav().lastBake().fromStore);
  EXPECT_EQ(w.log().count("Navigation: the stored mesh " + file.string() + " is damaged (checksum); baking again"), 1);

  // A changed level is not served the old mesh.
  Object& more = w.object("More");
  more.transform().setPosition({0, 1, 8});
  more.add<BoxCollider>()->size = {6, 2, 1};
  w.wake(more);
  ASSERT_TRUE(nav().rebuild());
  EXPECT_FALSE(nav().lastBake().fromStore);

  NavMeshAgent& a = agent({0, 0, -5});
  a.setDestination({0, 0, 5});
  walk(a, 15);
  EXPECT_LT(flat(a.transform().position(), {0, 0, 5}), 0.1f);
}

}  // namespace
}  // namespace hc
