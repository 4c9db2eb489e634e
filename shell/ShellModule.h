/*
 * Declares the call that adds shell components to a component registry.
 */
#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerShellComponents(ComponentRegistry& r);
}  // namespace hc
