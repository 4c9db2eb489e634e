/*
 * Connects navigation to the engine: one function adds the agent and area components to a
 * registry, the other a factory that puts a NavigationWorld into the scene it is handed.
 */
#include "platform/navigation/NavigationModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

namespace hc {

void registerNavigationComponents(ComponentRegistry& r) {
  r.add<NavMeshAgent>("NavMeshAgent");
  r.add<NavArea>("NavArea");
}

void installNavigation(Engine& engine) {
  engine.addSceneSystemFactory([](Scene& s) { s.addSystem(std::make_unique<NavigationWorld>(s)); });
}

}  // namespace hc
