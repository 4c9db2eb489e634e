#pragma once
namespace hc {
class ComponentRegistry;
void registerAnimationComponents(ComponentRegistry& r);
}  // namespace hc
