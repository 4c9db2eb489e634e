/*
 * Declares the call that adds the camera components to a registry.
 */
#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerCameraKitComponents(ComponentRegistry& r);
}  // namespace hc
