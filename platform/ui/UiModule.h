#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerUiComponents(ComponentRegistry& r);
// Every scene gets its canvas index from the start.
void installUi(Engine& engine);
}  // namespace hc
