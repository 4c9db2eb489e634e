#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
// The city's people, animals and traffic, with the life model every walking character shares.
void registerPopulationComponents(ComponentRegistry& r);
// Every scene gets the system that runs its pedestrian activators.
void installPopulation(Engine& engine);
}  // namespace hc
