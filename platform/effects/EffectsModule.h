#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerEffectsComponents(ComponentRegistry& r);
}  // namespace hc
