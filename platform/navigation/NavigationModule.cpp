/*
 * Makes the navigation components known to the registry by name, and gives the engine a factory
 * that equips a scene with its navigation systems.
 */
#include "platform/navigation/NavigationModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/navigation/LaneAgent.h"
#include "platform/navigation/LaneTraffic.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

namespace hc {

void registerNavigationComponents(ComponentRegistry& r) {
  r.add<NavMeshAgent>("NavMeshAgent");
  r.add<NavArea>("NavArea");
  r.add<LaneAgent>("LaneAgent");
}

void installNavigation(Engine& engine) {
  // The scene owns both systems; the navigation world is added ahead of the lane traffic.
  engine.addSceneSystemFactory([](Scene& s) {
    s.addSystem(std::make_unique<NavigationWorld>(s));
    s.addSystem(std::make_unique<LaneTraffic>(s));
  });
}

}  // namespace hc
