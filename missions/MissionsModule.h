#pragma once
// The missions folder's module: its components and the shared mission counters.
namespace hc {

class ComponentRegistry;

void registerMissionsComponents(ComponentRegistry& r);

}  // namespace hc
