#pragma once
namespace hc {
class ComponentRegistry;
// The taxi and ambulance jobs: cars, dispatchers, passengers and patients, their guides and the game-over
// screen.
void registerJobsComponents(ComponentRegistry& r);
}  // namespace hc
