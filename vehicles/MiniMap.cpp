#include "vehicles/MiniMap.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void MiniMap::describe(TypeBuilder<MiniMap>& t) {
  t.field("player", &MiniMap::player).field("playerCar", &MiniMap::playerCar).field("northClear", &MiniMap::northClear);
}

void MiniMap::lateUpdate() {
  static const NameKey kPlayer("Player"), kCarRig("MoxMainCamera");
  Object* p = scene().findWithTag(kPlayer);
  Object* rig = scene().find(kCarRig);
  player = p ? p->handle() : ObjectHandle();
  playerCar = rig ? rig->handle() : ObjectHandle();
  Object* followed = p ? p : rig;
  if (!followed) return;
  glm::vec3 at = followed->transform().position();
  Transform& t = transform();
  t.setPosition({at.x, t.position().y, at.z});
}

}  // namespace hc
