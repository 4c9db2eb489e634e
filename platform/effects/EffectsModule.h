#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerEffectsComponents(ComponentRegistry& r);
// Gives every scene built from now on its effects world.
void installEffects(Engine& engine);
}  // namespace hc
