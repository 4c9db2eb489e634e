#include "population/PedActivator.h"

#include <glm/geometric.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void PedActivator::describe(TypeBuilder<PedActivator>& t) {
  t.field("carCamera", &PedActivator::carCamera)
      .field("player", &PedActivator::player)
      .field("ped", &PedActivator::ped)
      .field("nearCar", &PedActivator::nearCar)
      .field("nearPlayer", &PedActivator::nearPlayer)
      .field("carDistance", &PedActivator::carDistance)
      .field("playerDistance", &PedActivator::playerDistance);
}

void PedActivator::update() {
  static const NameKey kPlayer("Player"), kCarCamera("MoxMainCamera");
  Scene& s = scene();
  Object* p = s.findWithTag(kPlayer);
  Object* cam = s.find(kCarCamera);
  player = p ? p->handle() : ObjectHandle{};
  carCamera = cam ? cam->handle() : ObjectHandle{};

  Object* walker = ped.get();
  Transform& self = transform();
  const uint64_t pedVersion = walker ? walker->transform().version() : 0;
  if (!(placedFor_ == ped) || pedVersion != pedVersion_ || self.version() != selfVersion_) {
    if (walker) self.setPosition(walker->transform().position());
    here_ = self.position();
    placedFor_ = ped;
    pedVersion_ = pedVersion;
    selfVersion_ = self.version();
  }
  const glm::vec3 here = here_;

  if (cam) carDistance = glm::distance(here, cam->transform().position());
  if (p) playerDistance = glm::distance(here, p->transform().position());
  nearCar = cam && carDistance <= viewDistance && cam->activeInHierarchy();
  nearPlayer = p && playerDistance <= viewDistance && p->activeInHierarchy();

  if (walker) walker->setActive(nearCar || nearPlayer);
}

}  // namespace hc
