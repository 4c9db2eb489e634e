// The city workload: pedestrians with their activators, traffic on the lanes of a grid of roads, props
// settling and the player walking a circle, all from the game's own templates and components, on a
// 2000 x 2000 ground.
//
//   harbor-city-bench city --peds N --cars M --props P --frames F [--seed S] [--threads T] [--waiting W]
//                          [--content DIR]
//
// --waiting holds the first W cars where they start (their lane agents stopped), as traffic waiting at a
// crossing: they keep their way and would drive on at once (none by default: the workload of the
// benchmark's definition).
// --threads sets the engine's worker pool (the calling thread counted); by default one per core, at most 4.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/GameModules.h"
#include "bench/Bench.h"
#include "bench/GameRun.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/navigation/LaneAgent.h"
#include "platform/navigation/LaneTraffic.h"
#include "platform/navigation/NavArea.h"
#include "platform/parallel/JobPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CarCameraRig.h"
#include "population/AIChecking.h"

namespace hc::bench {

namespace {

constexpr float kHalf = 1000.0f;         // the ground is 2000 x 2000
constexpr float kPlayerRadius = 200.0f;  // the player's circle
constexpr float kPlayerSpeed = 5.0f;
constexpr int kRoadGrid = 20;
constexpr float kRoadSpacing = 100.0f;
constexpr float kRoadWidth = 12.0f;
constexpr int kWarmup = 120;

glm::vec3 onCircle(double t) {
  double a = t * kPlayerSpeed / kPlayerRadius;
  return {kPlayerRadius * static_cast<float>(std::cos(a)), 0.0f, kPlayerRadius * static_cast<float>(std::sin(a))};
}

}  // namespace

int city(const Args& args) {
  const int peds = static_cast<int>(intArg(args, "--peds", 2000));
  const int cars = static_cast<int>(intArg(args, "--cars", 200));
  const int props = static_cast<int>(intArg(args, "--props", 300));
  const int frames = static_cast<int>(intArg(args, "--frames", 3000));
  const uint64_t seed = static_cast<uint64_t>(intArg(args, "--seed", 1));
  const int waiting = static_cast<int>(intArg(args, "--waiting", 0));

  GameRun game(args, seed);
  Engine& engine = game.engine;
  const int threads = static_cast<int>(intArg(args, "--threads", JobPool::defaultThreads()));
  JobPool::use(engine, threads);
  ContentLoader& content = game.content;
  for (const char* t : {"Pedestrian", "TrafficCar"})
    if (!content.hasTemplate(t)) {
      std::fprintf(stderr, "city: template \"%s\" not found under %s\n", t, content.root().c_str());
      return 1;
    }
  engine.setScene(std::make_unique<Scene>(engine, "City"));
  Scene& scene = *engine.scene();
  Random& rnd = engine.random();

  Object& ground = scene.create("Ground");
  ground.add<PlaneCollider>()->size = {2 * kHalf, 2 * kHalf};

  Object& player = scene.create("Player", nullptr, false);
  player.setTag("Player");
  auto* capsule = player.add<CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  capsule->center = {0, 0.9f, 0};
  player.add<RigidBody>()->isKinematic = true;
  player.transform().setPosition(onCircle(0));
  scene.wake(player);

  // Road points on a 20 x 20 grid, 100 apart, centred on the origin.
  std::vector<glm::vec3> roads;
  for (int i = 0; i < kRoadGrid; ++i)
    for (int j = 0; j < kRoadGrid; ++j) {
      glm::vec3 p{(i - (kRoadGrid - 1) * 0.5f) * kRoadSpacing, 0.0f, (j - (kRoadGrid - 1) * 0.5f) * kRoadSpacing};
      Object& r = scene.create("RoadPoint");
      r.setTag("Road");
      r.transform().setPosition(p);
      roads.push_back(p);
    }

  // The car camera rig, not following anything, as in the city on foot: the activators find it by name.
  Object& rig = scene.create("MoxMainCamera", nullptr, false);
  rig.add<CarCameraRig>()->setEnabled(false);
  scene.wake(rig);

  for (int i = 0; i < props; ++i) {
    float a = rnd.range(0.0f, 6.2831853f), d = 100.0f * std::sqrt(rnd.value());
    Object& box = scene.create("Prop", nullptr, false);
    box.transform().setPosition({d * std::cos(a), rnd.range(1.0f, 5.0f), d * std::sin(a)});
    box.add<BoxCollider>()->size = glm::vec3(0.5f);
    box.add<RigidBody>();
    scene.wake(box);
  }

  // The grid's roads, 12 wide, the whole width of the ground each way: the traffic's lanes are made from them.
  for (int i = 0; i < kRoadGrid; ++i) {
    const float at = (i - (kRoadGrid - 1) * 0.5f) * kRoadSpacing;
    for (bool alongX : {true, false}) {
      Object& r = scene.create("Road", nullptr, false);
      r.transform().setPosition(alongX ? glm::vec3(0, 0, at) : glm::vec3(at, 0, 0));
      r.add<NavArea>()->size = alongX ? glm::vec3(2 * kHalf, 4, kRoadWidth) : glm::vec3(kRoadWidth, 4, 2 * kHalf);
      scene.wake(r);
    }
  }
  if (auto* traffic = scene.system<LaneTraffic>())
    std::fprintf(stderr, "city: %zu lanes and %zu junctions\n", traffic->graph().lanes().size(),
                 traffic->graph().junctions().size());

  double t0 = nowSeconds();
  std::vector<ObjectHandle> walkers;
  walkers.reserve(static_cast<size_t>(peds));
  for (int i = 0; i < peds; ++i) {
    glm::vec3 at{rnd.range(-kHalf, kHalf), 0.0f, rnd.range(-kHalf, kHalf)};
    float yaw = rnd.range(0.0f, 360.0f);
    Object* group = engine.spawn("Pedestrian", at, glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
    if (!group) return 1;
    // Two waypoints 10 apart, walked at 2 units a second.
    if (Object* b = group->transform().find("PointB")) b->transform().setLocalPosition({0, 0, 10});
    Object* walker = group->transform().find("Walker");
    if (auto* walk = walker ? walker->get<AIChecking>() : nullptr) walk->moveSpeed = 2.0f;
    if (walker) walkers.push_back(walker->handle());
  }
  // Each car starts at a road point of its own, picked at random (past 400 cars, 10 units along the road
  // from one already taken).
  std::vector<size_t> starts(roads.size());
  for (size_t i = 0; i < starts.size(); ++i) starts[i] = i;
  for (size_t i = starts.size(); i > 1; --i)
    std::swap(starts[i - 1], starts[static_cast<size_t>(rnd.range(0, static_cast<int>(i)))]);
  std::vector<ObjectHandle> traffic;
  for (int i = 0; i < cars; ++i) {
    const size_t n = static_cast<size_t>(i);
    glm::vec3 at = roads[starts[n % starts.size()]] + glm::vec3(0, 0, 10.0f * static_cast<float>(n / starts.size()));
    Object* car = engine.spawn("TrafficCar", at);
    if (!car) return 1;
    if (auto* agent = car->get<LaneAgent>(); agent && i < waiting) agent->isStopped = true;
    traffic.push_back(car->handle());
  }
  std::fprintf(stderr, "city: built %zu objects in %.2f s\n", scene.objectCount(), nowSeconds() - t0);

  const float dt = 1.0f / 60.0f;
  auto frame = [&] {
    player.transform().setPosition(onCircle(engine.time()));
    engine.frame(dt);
  };
  for (int i = 0; i < kWarmup; ++i) frame();

  t0 = nowSeconds();
  const double cpu0 = threadCpuSeconds(), all0 = processCpuSeconds();
  for (int i = 0; i < frames; ++i) frame();
  double wall = nowSeconds() - t0;
  const double cpu = threadCpuSeconds() - cpu0, all = processCpuSeconds() - all0;
  std::fprintf(stderr,
               "city: cpu_ms_per_frame=%.3f (the main thread's CPU time) all_cpu_ms_per_frame=%.3f (%d threads)\n",
               cpu * 1000.0 / frames, all * 1000.0 / frames, JobPool::of(engine).threads());

  // How the traffic is doing: cars that are moving, and the road points they reached on the way.
  int moving = 0;
  for (const ObjectHandle& h : traffic)
    if (auto* agent = h ? h->get<LaneAgent>() : nullptr; agent && agent->currentSpeed() > 1.0f) ++moving;
  int asleep = 0;
  for (const ObjectHandle& h : traffic)
    if (auto* body = h ? h->get<RigidBody>() : nullptr; body && body->isSleeping()) ++asleep;
  std::fprintf(stderr, "city: %d of %d cars moving at the end, %d asleep\n", moving, cars, asleep);

  int active = 0;
  for (const ObjectHandle& h : walkers)
    if (Object* o = h.get(); o && o->activeInHierarchy()) ++active;

  std::printf("city peds=%d cars=%d props=%d frames=%d wall_s=%.3f ms_per_frame=%.3f active_peds_last=%d\n", peds, cars,
              props, frames, wall, wall * 1000.0 / frames, active);
  return 0;
}

}  // namespace hc::bench
