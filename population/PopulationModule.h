#pragma once
namespace hc {
class ComponentRegistry;
// The city's people, animals and traffic, with the life model every walking character shares.
void registerPopulationComponents(ComponentRegistry& r);
}  // namespace hc
