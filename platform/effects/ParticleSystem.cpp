/*
 * Simulates one emitter's particles. onEnable enters the emitter in the scene's EffectsWorld,
 * whose frame calls step; step ages and moves the particles, kills the expired ones, then emits
 * new ones through spawn, which Play and Emit also use. Six parallel vectors hold the particles,
 * so spawn, kill and Clear must change all of them together.
 */
#include "platform/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/effects/EffectsWorld.h"

namespace hc {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("burst", &ParticleSystem::burst)
      .field("rate", &ParticleSystem::rate)
      .field("duration", &ParticleSystem::duration);
  t.field("playOnAwake", &ParticleSystem::playOnAwake).field("lifetime", &ParticleSystem::lifetime);
  t.field("lifetimeJitter", &ParticleSystem::lifetimeJitter).field("speed", &ParticleSystem::speed);
  t.field("speedJitter", &ParticleSystem::speedJitter).field("spread", &ParticleSystem::spread);
  t.field("startSize", &ParticleSystem::startSize).field("endSize", &ParticleSystem::endSize);
  t.field("startColor", &ParticleSystem::startColor).field("endColor", &ParticleSystem::endColor);
  t.field("gravity", &ParticleSystem::gravity).field("drag", &ParticleSystem::drag);
  t.field("maxParticles", &ParticleSystem::maxParticles);
  t.op("Play", &ParticleSystem::Play).op("Stop", &ParticleSystem::Stop).op("Emit", &ParticleSystem::Emit);
  t.op("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::onEnable() {
  if (auto* w = scene().system<EffectsWorld>()) w->add(*this);
}

void ParticleSystem::onDisable() {
  if (auto* w = scene().system<EffectsWorld>()) w->remove(*this);
}

void ParticleSystem::Play() {
  // A burst-only emitter is done emitting as soon as its burst is out.
  playing_ = rate > 0.0f;
  // A restart resets the clock and the fractional debt but keeps the particles already out, so a
  // second Play adds another burst on top of them.
  playedFor_ = 0.0f;
  owed_ = 0.0f;
  spawn(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) { spawn(count); }

void ParticleSystem::Clear() {
  positions_.clear();
  velocities_.clear();
  ages_.clear();
  lives_.clear();
  sizes_.clear();
  colors_.clear();
}

void ParticleSystem::spawn(int count) {
  // With maxParticles 256 and 250 alive, a request for 10 yields 6 and the rest are dropped, not
  // queued. If the cap is lowered below the live count, room is negative and nothing spawns.
  int room = std::max(0, maxParticles) - static_cast<int>(positions_.size());
  count = std::min(count, room);
  if (count <= 0) return;
  Random& rnd = random();
  const glm::vec3 origin = transform().position();
  const glm::quat facing = transform().rotation();
  float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  for (int i = 0; i < count; ++i) {
    // Uniform over the cap of the cone around +z.
    float cosT = rnd.range(std::min(cosSpread, 1.0f), 1.0f);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = rnd.range(0.0f, glm::two_pi<float>());
    glm::vec3 dir = facing * glm::vec3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    float v = std::max(0.0f, speed * (1.0f + rnd.range(-speedJitter, speedJitter)));
    // The lower bound keeps the life above zero, because step divides by it.
    float life = std::max(1e-3f, lifetime * (1.0f + rnd.range(-lifetimeJitter, lifetimeJitter)));
    positions_.push_back(origin);
    velocities_.push_back(dir * v);
    ages_.push_back(0.0f);
    lives_.push_back(life);
    sizes_.push_back(startSize);
    colors_.push_back(startColor);
  }
}

void ParticleSystem::kill(size_t i) {
  // Order does not matter to the renderer: swap the last one in.
  size_t last = positions_.size() - 1;
  // When i is already the last index these are self-assignments, and the pops then remove it.
  positions_[i] = positions_[last];
  velocities_[i] = velocities_[last];
  ages_[i] = ages_[last];
  lives_[i] = lives_[last];
  sizes_[i] = sizes_[last];
  colors_[i] = colors_[last];
  positions_.pop_back();
  velocities_.pop_back();
  ages_.pop_back();
  lives_.pop_back();
  sizes_.pop_back();
  colors_.pop_back();
}

void ParticleSystem::step(float dt) {
  if (!(dt > 0.0f)) return;  // game speed 0: everything holds still
  const glm::vec3 fall(0.0f, -gravity * kGravity * dt, 0.0f);
  // Clamping at zero stops a large drag or a long step from reversing the velocity; drag 2 with dt
  // 0.1 keeps 0.8 of it.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  // The index advances only past survivors: kill moves the last particle into place i, and that
  // one still has to be stepped.
  for (size_t i = 0; i < positions_.size();) {
    ages_[i] += dt;
    if (ages_[i] >= lives_[i]) {
      kill(i);
      continue;
    }
    velocities_[i] = (velocities_[i] + fall) * keep;
    positions_[i] += velocities_[i] * dt;
    float f = ages_[i] / lives_[i];
    sizes_[i] = startSize + (endSize - startSize) * f;
    colors_[i] = startColor + (endColor - startColor) * f;
    ++i;
  }
  if (!playing_) return;
  float emitFor = dt;
  if (duration > 0.0f) {
    // The last step emits only for what is left of duration: with duration 1, playedFor_ 0.95 and
    // dt 0.1, that is about 0.05 s.
    emitFor = std::min(dt, duration - playedFor_);
    playedFor_ += dt;
    // Frames of 1/60 s add up to a hair under a whole second: a tolerance keeps the end on the frame.
    if (playedFor_ >= duration - 1e-4f) playing_ = false;
  }
  // At rate 30 and dt 1/60, owed_ gains about 0.5, so a particle comes out roughly every second
  // step; without the carry, each step would round down to none. Spawning comes after the movement
  // loop, so new particles stay at the origin until the next step.
  owed_ += rate * std::max(0.0f, emitFor);
  int n = static_cast<int>(owed_);
  owed_ -= static_cast<float>(n);
  spawn(n);
}

}  // namespace hc
