// The physics workload: 2,000 boxes dropped on a ground among 500 trigger volumes, stepped through the
// engine (scene objects with RigidBody and BoxCollider, contacts dispatched to a component on every box
// and every trigger) and, interleaved step by step in the same run, the same bodies in a bare Bullet world
// configured as the engine's own and stepped directly. Every 50 steps the same 200 boxes are lifted 5 units
// and dropped again in both, so that the world measured is one that moves.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/GameModules.h"
#include "bench/Bench.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"

namespace hc::bench {

namespace {

// What a game component does with contacts, at its cheapest: counts them.
class ContactCounter : public Component {
 public:
  int enters = 0, stays = 0, exits = 0, hits = 0;
  void onTriggerEnter(const Contact&) override { ++enters; }
  void onTriggerStay(const Contact&) override { ++stays; }
  void onTriggerExit(const Contact&) override { ++exits; }
  void onCollisionEnter(const Contact&) override { ++hits; }
};

struct Layout {
  std::vector<btVector3> boxes;     // unit cubes, dropped from where they start
  std::vector<btVector3> triggers;  // 3 x 2 x 3 volumes standing on the ground
  float groundHalf = 60.0f;
};

// Boxes on a grid two units apart, at heights of 1 to 7 so that they land at different times and some
// land on others; triggers scattered among them, seeded so that every run is the same scene.
Layout makeLayout(int bodies, int triggers) {
  Layout l;
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bodies))));
  for (int i = 0; i < bodies; ++i) {
    float x = (static_cast<float>(i % side) - side * 0.5f) * 2.0f;
    float z = (static_cast<float>(i / side) - side * 0.5f) * 2.0f;
    float y = 1.0f + static_cast<float>((i * 7) % 13) * 0.5f;
    l.boxes.emplace_back(x + 0.1f * static_cast<float>(i % 3), y, z);
  }
  Random rng(7);
  float extent = side * 1.0f;
  for (int i = 0; i < triggers; ++i)
    l.triggers.emplace_back(rng.range(-extent, extent), 1.0f, rng.range(-extent, extent));
  l.groundHalf = extent + 10.0f;
  return l;
}

constexpr int kDropEvery = 50;
constexpr int kDropEach = 10;  // every tenth box: 200 of 2,000
constexpr float kLift = 5.0f;

// The same bodies in Bullet with nothing around them, in a world configured as the engine's.
struct RawWorld {
  BulletWorld bullet;
  btDiscreteDynamicsWorld& world = *bullet.world;
  btBoxShape unitBox{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape triggerBox{btVector3(1.5f, 1.0f, 1.5f)};
  std::unique_ptr<btBoxShape> groundBox;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;

  explicit RawWorld(const Layout& l) {
    world.setGravity(btVector3(0, -9.81f, 0));
    groundBox = std::make_unique<btBoxShape>(btVector3(l.groundHalf, 0.5f, l.groundHalf));
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(groundBox.get());
    ground->setCollisionFlags(ground->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;  // as the engine's
    bullet.addStatic(*ground, group, mask);
    statics.push_back(std::move(ground));
    for (const btVector3& p : l.triggers) {
      auto t = std::make_unique<btCollisionObject>();
      t->setCollisionShape(&triggerBox);
      t->setCollisionFlags(t->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
      t->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
      bullet.addStatic(*t, group, mask);
      statics.push_back(std::move(t));
    }
    // The engine's default angular drag of 0.05, as Bullet damping at the fixed step.
    const float dt = Engine::kFixedStep;
    const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * dt, -1.0f / dt);
    btVector3 inertia;
    unitBox.calculateLocalInertia(1.0f, inertia);
    for (const btVector3& p : l.boxes) {
      auto m = std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), p));
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, m.get(), &unitBox, inertia);
      info.m_friction = 0.6f;
      auto b = std::make_unique<btRigidBody>(info);
      b->setDamping(0.0f, angularDamping);
      world.addRigidBody(b.get(), group, mask);
      bodies.push_back(std::move(b));
      motions.push_back(std::move(m));
    }
  }
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }

  void step() {
    // The engine's contact hooks are process-wide; a bare world runs without them.
    ContactStartedCallback started = gContactStartedCallback;
    ContactEndedCallback ended = gContactEndedCallback;
    gContactStartedCallback = nullptr;
    gContactEndedCallback = nullptr;
    world.stepSimulation(Engine::kFixedStep, 0, Engine::kFixedStep);
    gContactStartedCallback = started;
    gContactEndedCallback = ended;
  }
  // Lifts every tenth box and lets it fall again, at rest.
  void drop() {
    for (size_t i = 0; i < bodies.size(); i += kDropEach) {
      btRigidBody& b = *bodies[i];
      btTransform pose = b.getWorldTransform();
      pose.setOrigin(pose.getOrigin() + btVector3(0, kLift, 0));
      b.setWorldTransform(pose);
      b.setInterpolationWorldTransform(pose);
      b.getMotionState()->setWorldTransform(pose);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.activate(true);
      world.updateSingleAabb(&b);
    }
  }
  int awake() const {
    int n = 0;
    for (const auto& b : bodies) n += b->isActive();
    return n;
  }
};

}  // namespace

int physics(const Args& args) {
  const int kBodies = static_cast<int>(intArg(args, "--bodies", 2000));
  const int kTriggers = static_cast<int>(intArg(args, "--triggers", 500));
  const int steps = static_cast<int>(intArg(args, "--steps", 600));
  const int warmup = static_cast<int>(intArg(args, "--warmup", 50));

  registerGame();
  ComponentRegistry::instance().add<ContactCounter>("BenchContactCounter");
  ComponentRegistry::instance().finish();

  Layout layout = makeLayout(kBodies, kTriggers);

  EngineConfig cfg;
  cfg.logToStderr = false;
  Engine engine(cfg);
  installServices(engine);
  engine.setScene(std::make_unique<Scene>(engine, "PhysicsBench"));
  Scene& scene = *engine.scene();
  Object& ground = scene.create("Ground");
  ground.add<PlaneCollider>()->size = {layout.groundHalf * 2.0f, layout.groundHalf * 2.0f};
  std::vector<ContactCounter*> counters;
  for (size_t i = 0; i < layout.triggers.size(); ++i) {
    Object& t = scene.create("Trigger", nullptr, false);
    const btVector3& p = layout.triggers[i];
    t.transform().setPosition({p.x(), p.y(), p.z()});
    auto* c = t.add<BoxCollider>();
    c->size = {3, 2, 3};
    c->isTrigger = true;
    counters.push_back(t.add<ContactCounter>());
    scene.wake(t);
  }
  std::vector<RigidBody*> engineBodies;
  for (size_t i = 0; i < layout.boxes.size(); ++i) {
    Object& b = scene.create("Box", nullptr, false);
    const btVector3& p = layout.boxes[i];
    b.transform().setPosition({p.x(), p.y(), p.z()});
    b.add<BoxCollider>();
    engineBodies.push_back(b.add<RigidBody>());
    counters.push_back(b.add<ContactCounter>());
    scene.wake(b);
  }
  RawWorld raw(layout);
  PhysicsWorld& world = *scene.system<PhysicsWorld>();

  // One frame of one fixed step's length runs exactly one physics step.
  auto engineStep = [&] { engine.frame(Engine::kFixedStep); };
  auto engineDrop = [&] {
    for (size_t i = 0; i < engineBodies.size(); i += kDropEach) {
      RigidBody& b = *engineBodies[i];
      b.teleport(b.transform().position() + glm::vec3(0, kLift, 0));
      b.setVelocity(glm::vec3(0.0f));
      b.setAngularVelocity(glm::vec3(0.0f));
      b.wakeUp();
    }
  };
  for (int i = 0; i < warmup; ++i) {
    engineStep();
    raw.step();
  }
  uint64_t stepsBefore = world.stepCount();
  double engineSeconds = 0.0, rawSeconds = 0.0, engineCpu = 0.0, rawCpu = 0.0;
  for (int i = 0; i < steps; ++i) {
    if (i % kDropEvery == 0) {
      // Outside the timing, as a game would move things between steps.
      engineDrop();
      raw.drop();
    }
    // Alternate which side goes first, so that neither always finds the caches the other left warm.
    if (i % 2 == 0) {
      double t0 = nowSeconds(), c0 = threadCpuSeconds();
      engineStep();
      double t1 = nowSeconds(), c1 = threadCpuSeconds();
      raw.step();
      double t2 = nowSeconds(), c2 = threadCpuSeconds();
      engineSeconds += t1 - t0;
      rawSeconds += t2 - t1;
      engineCpu += c1 - c0;
      rawCpu += c2 - c1;
    } else {
      double t0 = nowSeconds(), c0 = threadCpuSeconds();
      raw.step();
      double t1 = nowSeconds(), c1 = threadCpuSeconds();
      engineStep();
      double t2 = nowSeconds(), c2 = threadCpuSeconds();
      rawSeconds += t1 - t0;
      engineSeconds += t2 - t1;
      rawCpu += c1 - c0;
      engineCpu += c2 - c1;
    }
  }
  uint64_t engineSteps = world.stepCount() - stepsBefore;
  if (engineSteps != static_cast<uint64_t>(steps)) {
    std::fprintf(stderr, "physics: the engine ran %llu physics steps for %d frames\n",
                 static_cast<unsigned long long>(engineSteps), steps);
    return 1;
  }

  long long enters = 0, stays = 0, exits = 0, hits = 0;
  for (ContactCounter* c : counters) {
    enters += c->enters;
    stays += c->stays;
    exits += c->exits;
    hits += c->hits;
  }
  int engineAwake = 0;
  for (RigidBody* b : engineBodies) engineAwake += !b->isSleeping();
  std::printf(
      "physics: contacts delivered: %lld trigger enters, %lld stays, %lld exits, %lld collision enters; awake at the "
      "end: engine %d, raw %d\n",
      enters, stays, exits, hits, engineAwake, raw.awake());

  std::printf("physics: cpu engine_ms_per_step=%.3f raw_ms_per_step=%.3f ratio=%.2f (the thread's CPU time)\n",
              engineCpu * 1e3 / steps, rawCpu * 1e3 / steps, rawCpu > 0 ? engineCpu / rawCpu : 0.0);
  double engineMs = engineSeconds * 1e3 / steps, rawMs = rawSeconds * 1e3 / steps;
  std::printf("physics bodies=%d triggers=%d steps=%d engine_ms_per_step=%.3f raw_ms_per_step=%.3f ratio=%.2f\n",
              kBodies, kTriggers, steps, engineMs, rawMs, rawMs > 0 ? engineMs / rawMs : 0.0);
  return 0;
}

}  // namespace hc::bench
