#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerNavigationComponents(ComponentRegistry& r);
void installNavigation(Engine& engine);
}  // namespace hc
