#pragma once
namespace hc {
class ComponentRegistry;
// Getting in and out of cars, the follow camera, water and boats, the minimap.
void registerVehiclesComponents(ComponentRegistry& r);
}  // namespace hc
