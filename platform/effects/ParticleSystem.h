#pragma once
// A particle emitter: bursts and continuous emission of short-lived points that fly out from its object in
// a cone around its forward axis, fall with gravity, and change size and colour over their life. It is
// simulated headless in game time (frozen at game speed 0); the renderer draws what particles() shows.
// Particles live in world space: moving or destroying the emitter does not drag the ones already out.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

// The live particles of one emitter, read-only, valid until the emitter's next step.
struct ParticleView {
  std::span<const glm::vec3> positions;  // world space
  std::span<const float> sizes;          // diameter in world units
  std::span<const glm::vec4> colors;     // linear RGBA
  size_t size() const { return positions.size(); }
  bool empty() const { return positions.empty(); }
};

class ParticleSystem : public Component {
 public:
  int burst = 0;          // particles emitted at once when it starts playing
  float rate = 0.0f;      // particles per second while playing
  float duration = 0.0f;  // seconds of continuous emission; 0 or below: until stopped
  bool playOnAwake = true;
  float lifetime = 1.0f;        // seconds each particle lives
  float lifetimeJitter = 0.0f;  // each life varies by up to this fraction either way
  float speed = 1.0f;           // units per second at birth
  float speedJitter = 0.0f;     // fraction either way
  float spread = 30.0f;         // half-angle in degrees of the cone around forward (+z); 180: every way
  float startSize = 0.1f, endSize = 0.1f;
  glm::vec4 startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float gravity = 0.0f;  // multiples of the world's 9.81 units/s² downwards
  float drag = 0.0f;     // fraction of speed lost per second
  int maxParticles = 256;

  void Play();
  void Stop();  // no more emission; the particles already out live on
  void Emit(int count);
  void Clear();

  bool isPlaying() const { return playing_; }
  // True while it emits or any particle lives.
  bool isAlive() const { return playing_ || !positions_.empty(); }
  ParticleView particles() const { return {positions_, sizes_, colors_}; }

  // One step of `dt` seconds of game time (the effects world calls it once a frame).
  void step(float dt);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<ParticleSystem>& t);

 private:
  friend class EffectsWorld;
  void spawn(int count);
  void kill(size_t i);

  // Per particle, side by side.
  std::vector<glm::vec3> positions_, velocities_;
  std::vector<float> ages_, lives_, sizes_;
  std::vector<glm::vec4> colors_;
  bool playing_ = false;
  float playedFor_ = 0.0f;
  float owed_ = 0.0f;  // fractional particles carried to the next step
  int slot_ = -1;
};

}  // namespace hc
