/*
 * Tests the object's own position, not the bar's, on each update and switches the bar to match.
 */
#include "vehicles/CheckingRendering.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace hc {

void CheckingRendering::describe(TypeBuilder<CheckingRendering>& t) {
  t.field("lifebar1", &CheckingRendering::lifebar1);
}

void CheckingRendering::update() {
  Object* bar = lifebar1.get();
  if (!bar) return;
  Camera* cam = Camera::main(scene());
  // With no main camera the bar is hidden.
  bool visible = cam && onScreen(cam->worldToViewportPoint(transform().position()));
  if (bar->activeSelf() != visible) bar->setActive(visible);
}

}  // namespace hc
