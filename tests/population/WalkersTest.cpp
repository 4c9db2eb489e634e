// Walking the city: waypoint walkers, the activators that wake pedestrians near the player, animals,
// random variants, and the running man with his chase check.
#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/parallel/JobPool.h"
#include "platform/ui/Widgets.h"
#include "population/AIChecking.h"
#include "population/AnimalWanderScript.h"
#include "population/PedActivator.h"
#include "population/RandomAIPed.h"
#include "population/RunningMan.h"
#include "population/RunningManController.h"
#include "tests/population/PopulationFixture.h"

namespace hc::test {
namespace {

class WalkersTest : public CityTest {
 protected:
  // The point is awake on return, as a walker needs only its handle and position; whatever else it
  // carries must be added before a wake.
  Object& point(const std::string& name, glm::vec3 at) {
    Object& o = w.object(name);
    o.transform().setPosition(at);
    w.wake(o);
    return o;
  }
};

TEST_F(WalkersTest, ActivatorWakesItsPedestrianWithinEightyUnits) {
  // `playerX` and `cameraX` are distances from the pedestrian at x = 10, not world positions. The
  // player goes to its +x side and the camera to its -x side, so a camera distance of 40 puts the
  // camera at x = -30.
  struct Case {
    const char* what;
    bool player;
    float playerX;
    bool camera;
    bool cameraActive;
    float cameraX;
    bool active;
  };
  const Case cases[] = {
      {"player at exactly 80", true, 80.0f, false, false, 0, true},
      {"player at 80.01, no car camera", true, 80.01f, false, false, 0, false},
      {"player at 80.01, car camera farther", true, 80.01f, true, true, 120.0f, false},
      {"player far, car camera near", true, 300.0f, true, true, 40.0f, true},
      {"car camera near but switched off", true, 300.0f, true, false, 40.0f, false},
      {"nobody at all", false, 0, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a world of its own, so no player or camera from an earlier row can be found in
    // its place.
    TestWorld tw;
    Object& group = tw.object("Pedestrian");
    Object& walker = tw.object("Walker", &group);
    walker.transform().setPosition({10, 0, 0});
    Object& holder = tw.object("Activator", &group);
    // The activator starts at the origin, 10 units from its pedestrian. Measured from there, the
    // player of the first row would be 90 away and the pedestrian would sleep.
    auto* act = holder.add<PedActivator>();
    act->ped = walker.handle();
    if (c.player) {
      Object& p = tw.object("Player");
      p.setTag("Player");
      p.transform().setPosition({10 + c.playerX, 0, 0});
      tw.wake(p);
    }
    if (c.camera) {
      Object& cam = tw.object("MoxMainCamera");
      cam.transform().setPosition({10 - c.cameraX, 0, 0});
      cam.setActive(c.cameraActive);
      tw.wake(cam);
    }
    tw.wake(group);
    tw.step(2);
    EXPECT_EQ(walker.activeSelf(), c.active);
    EXPECT_EQ(holder.transform().position(), glm::vec3(10, 0, 0)) << "the activator stands on its pedestrian";
    // The two flags are checked apart from the outcome, so a row cannot pass for the wrong reason:
    // with the player at 300 and the camera at 40, `nearCar` alone must be set.
    EXPECT_EQ(act->nearPlayer, c.player && c.playerX <= 80.0f);
    EXPECT_EQ(act->nearCar, c.camera && c.cameraActive && c.cameraX <= 80.0f);
    if (c.player) EXPECT_NEAR(act->playerDistance, c.playerX, 1e-3f);
    // The player walks up: the pedestrian wakes, with the life it had.
    if (c.player && !c.active) {
      // x = 20 is 10 units from the pedestrian, and a single frame must be enough to wake it.
      tw.scene().findWithTag("Player")->transform().setPosition({20, 0, 0});
      tw.step();
      EXPECT_TRUE(walker.activeSelf());
    }
  }
}

// A city's thousands of activators measure at once on the engine's workers, and switch their pedestrians
// one after another: the same pedestrians wake and sleep, with the same measures, on one thread or four.
TEST(ActivatorThreadsTest, ThousandsOfActivatorsSwitchTheSamePedestriansOnOneThreadAndOnFour) {
  struct Run {
    std::vector<char> active;  // every pedestrian, every tenth frame
    std::vector<float> distances;
    int woken = 0;
  };
  auto run = [](int threads) {
    TestWorld tw;
    JobPool::use(tw.engine(), threads);
    Object& player = tw.object("Player");
    player.setTag("Player");
    tw.wake(player);
    std::vector<Object*> walkers;
    std::vector<PedActivator*> activators;
    for (int i = 0; i < 4000; ++i) {
      Object& group = tw.object("Pedestrian");
      Object& walker = tw.object("Walker", &group);
      // The grid has 80 columns and 50 rows, 5 apart, reaching x = 395 and z = 245. Number 85, for
      // example, stands at x = 25, z = 5.
      walker.transform().setPosition({static_cast<float>(i % 80) * 5.0f, 0, static_cast<float>(i / 80) * 5.0f});
      // They start switched off, so one found active in a sample has been woken since.
      walker.setActive(false);
      Object& holder = tw.object("Activator", &group);
      auto* act = holder.add<PedActivator>();
      act->ped = walker.handle();
      tw.wake(group);
      walkers.push_back(&walker);
      activators.push_back(act);
    }
    Run r;
    for (int f = 0; f < 120; ++f) {
      // The last frame puts the player at (357, 0, 238), still inside the grid, so pedestrians
      // come into range and drop out of it during the whole walk.
      player.transform().setPosition({static_cast<float>(f) * 3.0f, 0, static_cast<float>(f) * 2.0f});
      tw.step();
      if (f % 10) continue;
      for (size_t i = 0; i < walkers.size(); ++i) {
        r.active.push_back(walkers[i]->activeSelf());
        r.distances.push_back(activators[i]->playerDistance);
        // This counts samples, not different pedestrians: one awake in three of the twelve sampled
        // frames adds three.
        r.woken += walkers[i]->activeSelf();
      }
    }
    return r;
  };
  const Run one = run(1), four = run(4);
  // Two runs in which nobody woke would also compare equal, so this must hold for the comparisons
  // below to mean something.
  EXPECT_GT(one.woken, 1000) << "the player walks through the crowd, waking those near him";
  EXPECT_EQ(one.active, four.active);
  // The floats must match exactly, with no tolerance: the number of threads may not change even
  // the last bit.
  EXPECT_EQ(one.distances, four.distances);
}

TEST_F(WalkersTest, WalkerGoesUpTheListAndBackDown) {
  ground();
  Object& a = point("A", {0, 0, 0});
  Object& b = point("B", {0, 0, 3});
  Object& c = point("C", {3, 0, 3});
  Object& o = character("Walker", "Ped", {0, 0, 0});
  auto* walk = o.add<AIChecking>();
  walk->Targets = {a.handle(), b.handle(), c.handle()};
  walk->moveSpeed = 4;
  w.wake(o);
  std::vector<std::string> visits;
  // A mark is the index plus the direction flag, so "2>" and "2<" differ though the walker is
  // still at the same waypoint.
  auto mark = [&] { return std::to_string(walk->currentIndex()) + (walk->isComplete ? "<" : ">"); };
  visits.push_back(mark());
  // The loop ends at the ninth mark or after 480 frames, so a walker that gets stuck gives a short
  // list and a failed comparison, not an endless test.
  for (int i = 0; i < 60 * 8 && visits.size() < 9; ++i) {
    w.step();
    if (mark() != visits.back()) visits.push_back(mark());
  }
  // Up to the last one, one frame there to turn back, down to the first, and up again.
  EXPECT_EQ(visits, (std::vector<std::string>{"0>", "1>", "2>", "2<", "1<", "0>", "1>", "2>", "2<"}));
  // The loop stopped on the frame that gave the ninth mark, "2<", so these checks see the walker
  // at C, where x is 3.
  EXPECT_EQ(state(o), "Walk");
  EXPECT_FLOAT_EQ(o.get<Animator>()->GetFloat("speed"), 2.0f);
  // It has walked to each point on the ground, facing where it goes.
  EXPECT_NEAR(o.transform().position().x, 3.0f, 0.4f);
  EXPECT_NEAR(o.transform().position().y, 0.0f, 0.1f);
}

TEST_F(WalkersTest, WalkerWithTwoWaypointsShuttles) {
  ground();
  Object& a = point("A", {0, 0, 0});
  Object& b = point("B", {0, 0, 10});
  Object& o = character("Walker", "Ped", {0, 0, 0});
  auto* walk = o.add<AIChecking>();
  walk->Targets = {a.handle(), b.handle()};
  walk->moveSpeed = 5;
  w.wake(o);
  // Out to B, back to A, and out again.
  std::vector<float> turns;  // z where the walk changed direction
  float lastZ = 0, lastDir = 1;
  for (int i = 0; i < 60 * 10; ++i) {
    w.step();
    float z = o.transform().position().z;
    // A change of z within 1e-4 keeps the last direction, so a frame spent standing at a waypoint
    // does not count as a turn.
    float dir = z > lastZ + 1e-4f ? 1.0f : z < lastZ - 1e-4f ? -1.0f : lastDir;
    // The previous z is the outermost one: going 9.7, 9.8, 9.7 records 9.8.
    if (dir != lastDir) turns.push_back(lastZ);
    lastZ = z;
    lastDir = dir;
  }
  ASSERT_GE(turns.size(), 2u);
  EXPECT_GT(turns[0], 9.6f);
  EXPECT_LT(turns[1], 0.4f);
  if (turns.size() > 2) EXPECT_GT(turns[2], 9.6f);
}

TEST_F(WalkersTest, AnimalHeadingStaysWithinItsBounds) {
  struct Case {
    float heading, lo, hi;
  };
  Object& o = w.object("Dog");
  auto* dog = o.add<AnimalWanderScript>();
  w.wake(o);
  EXPECT_GE(dog->currentHeading(), 0.0f);
  EXPECT_LT(dog->currentHeading(), 360.0f);
  // The bounds are the heading plus and minus 30, cut to 0..360: 10 gives 0..40 instead of
  // -20..40, and 350 gives 320..360.
  for (Case c : {Case{10, 0, 40}, Case{350, 320, 360}, Case{180, 150, 210}}) {
    float lo = 1000, hi = -1000;
    for (int i = 0; i < 400; ++i) {
      // The heading is set back before each draw; otherwise every draw would start from the last
      // result and drift out of the bounds.
      dog->setHeading(c.heading);
      dog->NewHeadingRoutine();
      lo = std::min(lo, dog->currentHeading());
      hi = std::max(hi, dog->currentHeading());
      ASSERT_EQ(dog->target(), glm::vec3(0, dog->currentHeading(), 0));
    }
    EXPECT_GE(lo, c.lo);
    EXPECT_LE(hi, c.hi);
    // With an even draw over 40 degrees, all 400 draws miss a 2 degree end with a chance of 0.95
    // to the power 400, about one in a billion.
    EXPECT_LT(lo, c.lo + 2) << "the whole range is used";
    EXPECT_GT(hi, c.hi - 2);
  }
}

TEST_F(WalkersTest, AnimalWalksWhereItFacesAndTurnsTowardItsHeading) {
  ground();
  Object& o = w.object("Dog");
  auto* mover = o.add<CharacterController>();
  mover->radius = 0.3f;
  mover->height = 0.8f;
  // Half the height, so the controller's lower end is at the object's origin.
  mover->center = {0, 0.4f, 0};
  auto* dog = o.add<AnimalWanderScript>();
  dog->speed = 2;
  dog->directionChangeInterval = 100;  // one heading for the whole test
  w.wake(o);
  float yaw0 = o.transform().eulerAngles().y;
  float goal = dog->currentHeading();
  glm::vec3 before = o.transform().position();
  w.step(60);
  glm::vec3 moved = o.transform().position() - before;
  // This is the straight distance from start to end, so a strongly curved path would measure less
  // than the 2 units walked.
  EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), 2.0f, 0.3f);
  // The tolerance is one percent of the turn but at least half a degree: a turn of 200 may be off
  // by 2, a turn of 30 by 0.5.
  EXPECT_NEAR(o.transform().eulerAngles().y, goal, std::max(0.5f, std::abs(goal - yaw0) * 0.01f));
  glm::vec3 f = o.transform().forward();
  // A dot product of 0.95 allows about 18 degrees between the way it went and the way it faces.
  EXPECT_GT(glm::dot(glm::normalize(glm::vec2(moved.x, moved.z)), glm::normalize(glm::vec2(f.x, f.z))), 0.95f);
}

TEST_F(WalkersTest, RandomVariantSwitchesOnOneOfThem) {
  std::vector<int> chosen(3, 0);
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    EngineConfig cfg = TestWorld::quietConfig();
    cfg.seed = seed;
    TestWorld tw(cfg);
    Object& spot = tw.object("Spot");
    auto* r = spot.add<RandomAIPed>();
    std::vector<Object*> variants;
    for (int i = 0; i < 3; ++i) {
      Object& v = tw.object("Variant" + std::to_string(i), &spot);
      v.setActive(false);
      r->peds.push_back(v.handle());
      variants.push_back(&v);
    }
    tw.wake(spot);
    tw.step();
    int on = 0;
    for (int i = 0; i < 3; ++i)
      if (variants[static_cast<size_t>(i)]->activeSelf()) ++on, ++chosen[static_cast<size_t>(i)];
    EXPECT_EQ(on, 1);
  }
  // The seeds are fixed at 1 to 30, and over them each variant must have had its turn.
  for (int n : chosen) EXPECT_GT(n, 0);
}

TEST_F(WalkersTest, RunningManRunsAlongZAndTheChaseFailsOnceTooFarBehind) {
  Object& runner = w.object("Runner");
  runner.add<Animator>();
  runner.add<RunningMan>();
  // Facing +x while the checks below expect movement along +z shows that the run ignores the
  // runner's facing.
  runner.transform().setEulerAngles({0, 90, 0});
  w.wake(runner);
  Object& p = w.object("Player");
  p.setTag("Player");
  w.wake(p);
  Object& canvas = w.object("ChaseCanvas");
  auto* shown = canvas.add<Canvas>();
  auto* slider = canvas.add<Slider>();
  slider->maxValue = 100;
  auto* check = canvas.add<RunningManController>();
  check->sl = slider->handleAs<Slider>();
  check->maxDistance = 3;
  check->player = p.handle();
  check->target = runner.handle();
  w.wake(canvas);

  w.step(60);  // 1 s: 3 units along +z
  EXPECT_NEAR(runner.transform().position().z, 3.0f, 0.06f);
  EXPECT_NEAR(runner.transform().position().x, 0.0f, 1e-5f);
  EXPECT_EQ(state(runner), "Run");
  EXPECT_FALSE(missions().isFailed);

  // Equal is still allowed; a hair more fails the run, once.
  runner.get<RunningMan>()->setEnabled(false);
  // With the running script off, the distance measured is the one set here. One more frame of
  // running would add 0.05 and pass the limit of 3.
  runner.transform().setPosition({0, 0, 3});
  w.step();
  EXPECT_FALSE(check->isFail);
  EXPECT_FLOAT_EQ(slider->value, 3.0f);
  EXPECT_TRUE(w.log().contains("3"));
  runner.transform().setPosition({0, 0, 3.01f});
  w.step();
  EXPECT_TRUE(check->isFail);
  EXPECT_TRUE(missions().isFailed);
  EXPECT_TRUE(gang().isFailed);
  EXPECT_EQ(missions().failure, MissionFailure::RunnerGotAway);
  EXPECT_EQ(gang().failure, MissionFailure::RunnerGotAway);
  EXPECT_FALSE(shown->shown());

  // The log's position serves as a mark: if it has not moved ten frames later, nothing was
  // written.
  uint64_t after = w.log().next();
  // The flag is cleared and the runner put far beyond the limit, so a second evaluation would set
  // it again and show 50 on the slider instead of 3.01.
  missions().isFailed = false;
  runner.transform().setPosition({0, 0, 50});
  w.step(10);
  EXPECT_FALSE(missions().isFailed) << "never evaluated again";
  EXPECT_EQ(w.log().next(), after);
  EXPECT_FLOAT_EQ(slider->value, 3.01f);
}

}  // namespace
}  // namespace hc::test
