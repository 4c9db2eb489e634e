#pragma once
// The scene's particle emitters: steps every enabled ParticleSystem once a frame after the components'
// update, with the game-speed-scaled time step, and lists them for the renderer.
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Scene.h"

namespace hc {

class ParticleSystem;

class EffectsWorld : public SceneSystem {
 public:
  void frame(float dt) override;
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  // The enabled emitters (some entries may read as none until the next frame compacts the list).
  const std::vector<Handle<ParticleSystem>>& emitters() const { return emitters_; }
  size_t liveParticles() const;

 private:
  std::vector<Handle<ParticleSystem>> emitters_;
  bool dirty_ = false;
};

}  // namespace hc
