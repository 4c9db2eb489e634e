#pragma once
// The game as a whole: every module's components registered once, and the run's platform services
// installed into an engine (headless unless a front end replaces them).
namespace hc {
class Engine;
class ContentLoader;

// Registers every component type and shared static of the game; safe to call more than once.
void registerGame();
// Installs the platform services a run needs (audio, advertising, screenshots, per-scene worlds).
void installServices(Engine& engine);
}  // namespace hc
