#pragma once

namespace hc {
class ComponentRegistry;
class Engine;
void registerPhysicsComponents(ComponentRegistry& r);
// Adds a physics world to every scene built from now on.
void installPhysics(Engine& engine);
}  // namespace hc
