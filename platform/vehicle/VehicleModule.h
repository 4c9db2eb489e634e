/*
 * Declares the vehicle components' registration, using forward declarations instead of engine
 * includes.
 */
#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerVehicleComponents(ComponentRegistry& r);
}  // namespace hc
