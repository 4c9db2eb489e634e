#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerAnimationComponents(ComponentRegistry& r);
// Gives every scene built from now on its animation system.
void installAnimation(Engine& engine);
}  // namespace hc
