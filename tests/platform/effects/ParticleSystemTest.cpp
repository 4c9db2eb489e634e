// Particle emitters stepped headless: bursts and continuous emission live out their lifetime, move under
// speed, spread and gravity in world space, change size and colour over life, and freeze at game speed 0;
// the hit-effect templates emit and are spent within the time their copies live.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/effects/EffectsWorld.h"
#include "platform/effects/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Steps particle emitters without a window and reads back the particles they hold. Each test takes
// an emitter that has not started, sets its fields, then starts it and moves the shared world on
// in frames of 1/60 s, so a frame count stands for a time. Checks go through the emitter's own
// particle view, and in places through the scene-wide live count as well. The last test spawns
// finished effect templates from the content instead of building emitters by hand.
class Particles : public ::testing::Test {
 protected:
  // Hands the emitter back before it is woken, so a test can set its fields first; with
  // playOnAwake off, waking alone is not meant to start it.
  ParticleSystem& emitter(glm::vec3 at = glm::vec3(0), glm::quat facing = glm::quat(1, 0, 0, 0)) {
    Object& o = w.object("Emitter");
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(facing);
    auto* p = o.add<ParticleSystem>();
    p->playOnAwake = false;
    return *p;
  }
  // Call this after the fields are set: the burst goes out here, before any frame is stepped.
  void start(ParticleSystem& p) {
    w.wake(p.object());
    p.Play();
  }
  test::TestWorld w;
};

TEST_F(Particles, ABurstLivesItsLifetimeAndThenIsGone) {
  auto& p = emitter();
  p.burst = 20;
  p.lifetime = 0.5f;
  start(p);
  EXPECT_EQ(p.particles().size(), 20u) << "a burst is out at once";
  w.step(27);  // 0.45 s
  EXPECT_EQ(p.particles().size(), 20u);
  EXPECT_TRUE(p.isAlive());
  w.step(6);  // 0.55 s
  EXPECT_TRUE(p.particles().empty());
  EXPECT_FALSE(p.isAlive());
  EXPECT_EQ(w.scene().system<EffectsWorld>()->liveParticles(), 0u);
}

TEST_F(Particles, ContinuousEmissionKeepsItsRateForItsDurationThenDrainsAway) {
  auto& p = emitter();
  p.rate = 60.0f;
  p.duration = 1.0f;
  p.lifetime = 0.25f;
  start(p);
  w.step(30);
  // At 60 per second and a quarter-second life, about 15 are out at any moment.
  EXPECT_NEAR(static_cast<int>(p.particles().size()), 15, 1);
  w.step(30);
  EXPECT_FALSE(p.isPlaying()) << "the duration is over";
  // 16 frames are 0.267 s, just over the 0.25 s that the last particle emitted can live.
  w.step(16);
  EXPECT_FALSE(p.isAlive());

  // Its duration is left at the default, and it must still be playing after 600 frames, or 10 s.
  // 30 per second times 0.5 s again gives about 15 alive.
  auto& endless = emitter();
  endless.rate = 30.0f;
  endless.lifetime = 0.5f;
  start(endless);
  w.step(600);
  EXPECT_TRUE(endless.isPlaying());
  EXPECT_NEAR(static_cast<int>(endless.particles().size()), 15, 1);
  endless.Stop();
  w.step(31);
  EXPECT_TRUE(endless.particles().empty()) << "stopping ends emission; the last ones live out their life";
}

TEST_F(Particles, ParticlesFlyOutInTheConeFallAndFadeInWorldSpace) {
  // Facing +x (a quarter turn right), a 20 degree cone, 4 units/s.
  auto& p = emitter(glm::vec3(10, 5, 0), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  p.burst = 50;
  p.speed = 4.0f;
  p.spread = 20.0f;
  p.lifetime = 1.0f;
  p.startSize = 0.2f;
  p.endSize = 0.0f;
  p.startColor = {1, 1, 0, 1};
  p.endColor = {1, 0, 0, 0};
  start(p);
  w.step(30);  // half a life
  ParticleView v = p.particles();
  ASSERT_EQ(v.size(), 50u);
  for (size_t i = 0; i < v.size(); ++i) {
    glm::vec3 d = v.positions[i] - glm::vec3(10, 5, 0);
    // 4 units/s for 0.5 s is 2 units from the emitter, whichever way in the cone a particle went.
    EXPECT_NEAR(glm::length(d), 2.0f, 0.05f);
    EXPECT_GE(glm::dot(glm::normalize(d), glm::vec3(1, 0, 0)), std::cos(glm::radians(20.0f)) - 1e-3f);
    EXPECT_NEAR(v.sizes[i], 0.1f, 0.01f);
    EXPECT_NEAR(v.colors[i].g, 0.5f, 0.02f);
    EXPECT_NEAR(v.colors[i].a, 0.5f, 0.02f);
  }
  // Particles tied to the emitter would be carried to about x = -48 by this move.
  p.object().transform().setLocalPosition(glm::vec3(-50, 0, 0));
  w.step();
  EXPECT_GT(p.particles().positions[0].x, 10.0f) << "moving the emitter leaves the particles where they are";

  auto& dropped = emitter(glm::vec3(0, 10, 0));
  dropped.burst = 1;
  dropped.speed = 0.0f;
  dropped.gravity = 1.0f;
  dropped.lifetime = 2.0f;
  start(dropped);
  w.step(30);
  // Half a second of free fall is 0.5 * 9.81 * 0.25 = 1.23 units, so y is near 8.77; the tolerance
  // leaves room for the error of stepping frame by frame.
  EXPECT_NEAR(dropped.particles().positions[0].y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(Particles, NothingAgesOrMovesWhileTheGameSpeedIsZero) {
  auto& p = emitter();
  p.burst = 5;
  p.rate = 20.0f;
  p.speed = 3.0f;
  p.lifetime = 0.3f;
  start(p);
  w.step(3);
  size_t n = p.particles().size();
  glm::vec3 first = p.particles().positions[0];
  w.engine().setTimeScale(0.0f);
  // 120 frames would be 2 s at normal speed, far beyond the 0.3 s lifetime, so a clock that still
  // ran would change both the count and the positions.
  w.step(120);
  EXPECT_EQ(p.particles().size(), n);
  EXPECT_EQ(p.particles().positions[0], first);
}

TEST_F(Particles, TheCapHoldsAndAnInactiveEmitterIsNotStepped) {
  auto& p = emitter();
  p.burst = 500;
  p.maxParticles = 64;
  p.lifetime = 1.0f;
  start(p);
  // The burst of 500 has already filled the cap of 64, so these ten must add nothing.
  p.Emit(10);
  EXPECT_EQ(p.particles().size(), 64u);
  p.object().setActive(false);
  w.step(120);
  EXPECT_EQ(p.particles().size(), 64u) << "switched off, it is neither stepped nor listed";
  EXPECT_EQ(w.scene().system<EffectsWorld>()->liveParticles(), 0u);
}

TEST_F(Particles, HitEffectTemplatesEmitOnSpawnAndAreSpentWithinTheirCopysLife) {
  // Template name and the seconds its copy lives before removing itself.
  const std::pair<const char*, double> effects[] = {{"GunParticles", 0.1}, {"Blood", 0.5}, {"Spark", 1.0}};
  for (auto [name, life] : effects) {
    SCOPED_TRACE(name);
    Object* copy = w.content().instantiate(w.scene(), name, glm::vec3(0, 1.4f, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    std::vector<ParticleSystem*> emitters;
    // A std::function, since the lambda has to call itself to reach emitters on children at any
    // depth.
    std::function<void(Object&)> collect = [&](Object& o) {
      if (auto* p = o.get<ParticleSystem>()) emitters.push_back(p);
      for (size_t i = 0; i < o.transform().childCount(); ++i) collect(*o.transform().child(i));
    };
    collect(*copy);
    ASSERT_FALSE(emitters.empty());
    for (auto* p : emitters) EXPECT_FALSE(p->particles().empty());
    // Taken while the copy exists, because the raw pointers to it and its emitters must not be
    // used once it has removed itself.
    ObjectHandle handle = copy->handle();
    // One frame short of the life: 5, 29 and 59 frames for 0.1, 0.5 and 1.0 s. The two frames
    // stepped later end one past it.
    w.step(static_cast<int>(life * 60) - 1);
    ASSERT_TRUE(handle.get()) << "the copy lives its time";
    for (auto* p : emitters) EXPECT_FALSE(p->isAlive()) << "spent a frame before the copy goes: nothing is cut off";
    w.step(2);
    EXPECT_FALSE(handle.get()) << "and then removes itself";
  }
}

}  // namespace
}  // namespace hc
