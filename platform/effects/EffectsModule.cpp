/*
 * Registers the particle component by name and gives the engine a factory that adds the
 * EffectsWorld which emitters look up when enabled.
 */
#include "platform/effects/EffectsModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/effects/EffectsWorld.h"
#include "platform/effects/ParticleSystem.h"

namespace hc {

void registerEffectsComponents(ComponentRegistry& r) { r.add<ParticleSystem>("ParticleSystem"); }

void installEffects(Engine& engine) {
  engine.addSceneSystemFactory([](Scene& s) { s.addSystem(std::make_unique<EffectsWorld>()); });
}

}  // namespace hc
