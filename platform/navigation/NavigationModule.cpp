#include "platform/navigation/NavigationModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/VelocityProbe.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

namespace hc {

namespace {

// Asks the probe installed before (rigid bodies, character movers) first, then the object's agent.
class AgentVelocityProbe : public VelocityProbe {
 public:
  explicit AgentVelocityProbe(const VelocityProbe* previous) : previous_(previous) {}
  bool velocityOf(const Object& o, glm::vec3& velocity) const override {
    if (previous_ && previous_->velocityOf(o, velocity)) return true;
    if (auto* a = o.get<NavMeshAgent>(); a && a->isActiveAndEnabled()) {
      velocity = a->velocity();
      return true;
    }
    return false;
  }

 private:
  const VelocityProbe* previous_;
};

}  // namespace

void registerNavigationComponents(ComponentRegistry& r) {
  r.add<NavMeshAgent>("NavMeshAgent");
  r.add<NavArea>("NavArea");
}

void installNavigation(Engine& engine) {
  engine.addSceneSystemFactory([](Scene& s) { s.addSystem(std::make_unique<NavigationWorld>(s)); });
  auto& probe = engine.makeService<AgentVelocityProbe>(engine.service<VelocityProbe>());
  engine.setService<VelocityProbe>(&probe);
}

}  // namespace hc
