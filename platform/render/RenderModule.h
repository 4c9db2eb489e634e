/*
 * Declares the call that registers the render components with a registry.
 */
#pragma once
namespace hc {
class ComponentRegistry;
void registerRenderComponents(ComponentRegistry& r);
}  // namespace hc
