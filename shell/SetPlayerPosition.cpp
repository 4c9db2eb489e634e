/*
 * Moves the tagged player close to the remembered position when a scene starts, if there is one.
 * The player handle is filled before that check, so it is set even when nobody is moved.
 */
#include "shell/SetPlayerPosition.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void SetPlayerPosition::describe(TypeBuilder<SetPlayerPosition>& t) { t.field("player", &SetPlayerPosition::player); }

void SetPlayerPosition::start() {
  Object* p = scene().findWithTag("Player");
  player = p ? p->handle() : ObjectHandle{};
  glm::vec3 last = engine().statics<SetPlayerPositionStatics>().playerLastPos;
  if (glm::dot(last, last) < 1e-10f || !p) return;
  p->transform().setPosition(last + glm::vec3(0, 0, 3));
}

}  // namespace hc
