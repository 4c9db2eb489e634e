/*
 * Each lateUpdate finds the player and the car camera rig afresh, fits the camera to its frame,
 * then moves above whichever it follows. The player comes first; the rig serves when no player is
 * found, as after getting in a car.
 */
#include "vehicles/MiniMap.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace hc {

void MiniMap::describe(TypeBuilder<MiniMap>& t) {
  t.field("player", &MiniMap::player)
      .field("playerCar", &MiniMap::playerCar)
      .field("frame", &MiniMap::frame)
      .field("northClear", &MiniMap::northClear);
}

void MiniMap::onDisable() { Screen::of(engine()).insetView.reset(); }

// The camera's rectangle is the frame's, as fractions of the screen from the bottom-left.
void MiniMap::fitFrame() {
  Screen& screen = Screen::of(engine());
  Object* f = frame.get();
  auto* rt = f && f->activeInHierarchy() ? f->get<RectTransform>() : nullptr;
  auto* cam = object().get<Camera>();
  // Also keeps the divisions below from a zero screen size. The camera keeps its last rectangle.
  if (!rt || !cam || screen.width <= 0 || screen.height <= 0) {
    screen.insetView.reset();
    return;
  }
  const glm::vec2 size = screen.size();
  const ScreenRect r = rt->rect(size);
  // The frame's y runs down from the top, so it is flipped: y 100 and height 200 on a 1000 high
  // screen give 0.7.
  cam->rect = {r.x / size.x, (size.y - r.y - r.h) / size.y, r.w / size.x, r.h / size.y};
  screen.insetView = r;
}

void MiniMap::lateUpdate() {
  static const NameKey kPlayer("Player"), kCarRig("MoxMainCamera");
  Object* p = scene().findWithTag(kPlayer);
  Object* rig = scene().find(kCarRig);
  player = p ? p->handle() : ObjectHandle();
  playerCar = rig ? rig->handle() : ObjectHandle();
  fitFrame();
  Object* followed = p ? p : rig;
  if (!followed) return;
  glm::vec3 at = followed->transform().position();
  Transform& t = transform();
  t.setPosition({at.x, t.position().y, at.z});
}

}  // namespace hc
