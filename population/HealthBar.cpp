/*
 * Each late update projects a point above the target through the main camera and places this
 * object's RectTransform there; without a camera or a RectTransform the element stays where it
 * was.
 */
#include "population/HealthBar.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace hc {

void HealthBar::describe(TypeBuilder<HealthBar>& t) {
  t.field("target", &HealthBar::target).field("position", &HealthBar::position);
}

void HealthBar::lateUpdate() {
  Object* followed = target.get();
  if (!followed) {
    scene().destroy(object());
    return;
  }
  Camera* cam = Camera::main(scene());
  auto* rect = object().get<RectTransform>();
  if (!cam || !rect) return;
  glm::vec3 p = followed->transform().position();
  const Screen& screen = Screen::of(engine());
  // The offset is added in the world, before projecting, so under a perspective camera the gap
  // shrinks with distance.
  glm::vec3 onScreen = cam->worldToScreenPoint({p.x, p.y + position, p.z}, screen.size());
  rect->placeAt({onScreen.x, onScreen.y}, screen.size());
}

}  // namespace hc
