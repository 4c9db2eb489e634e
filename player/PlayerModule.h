#pragma once
namespace hc {
class ComponentRegistry;
// The player on foot: walking, weapons, guns and bullets, the aiming ray and the hit effects.
void registerPlayerComponents(ComponentRegistry& r);
}  // namespace hc
