#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerPhysicsComponents(ComponentRegistry& r);
void installPhysics(Engine& engine);
}  // namespace hc
