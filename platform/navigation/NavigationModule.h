#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerNavigationComponents(ComponentRegistry& r);
// Adds a navigation world to every scene built from now on, and lets the console's velocity probe answer
// for agents (after whatever probe was installed before it, the physics one).
void installNavigation(Engine& engine);
}  // namespace hc
