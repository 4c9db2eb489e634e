/*
 * Gathers the list in drawing layers: canvas elements, then labels, then partial-screen cameras
 * and touch controls. The touch screen's size and layout serve every layer, so all rectangles
 * share one pixel space. A full-screen cover cuts the list short before the last two. With no
 * scene the list is empty.
 */
#include "app/ShownWidgets.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/Widgets.h"
#include "platform/window/TouchScreen.h"

namespace hc {

std::vector<ShownWidget> shownWidgets(Engine& engine) {
  std::vector<ShownWidget> out;
  Scene* scene = engine.scene();
  if (!scene) return out;
  TouchScreen& touch = TouchScreen::of(engine);
  const glm::vec2 screen = touch.size();
  auto add = [&](Object* o, const std::string& name, const ScreenRect& r) { out.push_back({o, name, r}); };
  const UiLayout& layout = touch.layout();
  const size_t first = layout.firstSeen();
  // A first seen element past 0 means a cover hides those before it; when it is 0, element 0 may
  // itself be the cover.
  const bool covered = first > 0 || (!layout.elements().empty() && layout.coversScreen(layout.elements()[0]));
  for (size_t i = first; i < layout.elements().size(); ++i) {
    const UiElement& e = layout.elements()[i];
    // The covers themselves are left out, even those that can be read or touched.
    if (UiLayout::readOrTouched(e) && !layout.coversScreen(e)) add(&e.component.get()->object(), {}, e.rect);
  }
  // The onGui labels (hints), where the window draws them: off the titles and panels.
  const float px = GuiLabels::kPixels * screen.y / RectTransform::kReference.y;
  auto label = [&](const ScreenRect& r, const std::string& text) {
    // A label with no clear place is dropped from the list.
    if (auto place = layout.clearPlace(UiLayout::labelLine(r, px, screen.x))) add(nullptr, "label:" + text, *place);
  };
  // With no GuiLabels overlay, as when none draws, the labels come from the engine's recording.
  if (const auto* gui = dynamic_cast<const GuiLabels*>(engine.overlay()))
    gui->forEach(label);
  else
    for (const RecordedOverlay::Label& l : engine.recordedOverlay().labels) label({l.x, l.y, l.w, l.h}, l.text);
  // Drawn under the canvases: hidden while a full-screen cover is up.
  if (covered) return out;
  for (Object* o : scene->findWithComponent(typeOf<Camera>())) {
    const auto* cam = o->get<Camera>();
    // A camera that fills the whole screen is the view itself, not a widget.
    if (!cam || !cam->isActiveAndEnabled() || cam->rect == glm::vec4(0, 0, 1, 1)) continue;
    const glm::vec4 px = cam->pixelRect(screen);
    // The camera's rectangle is measured from the bottom, so it is flipped: on a screen 720 high,
    // one at 20 with height 200 starts 500 from the top.
    add(o, {}, {px.x, screen.y - px.y - px.w, px.z, px.w});
  }
  if (touch.controlsShown()) {
    const TouchControls::Geometry g = touch.controls().geometry(screen);
    // The two layouts exclude each other. The pad's circle is given as its bounding square: a
    // centre at 100 with radius 40 spans 60 to 140.
    if (touch.controls().layout() == TouchControls::Layout::Walking) {
      add(nullptr, "TouchPad",
          {g.padCentre.x - g.padRadius, g.padCentre.y - g.padRadius, 2 * g.padRadius, 2 * g.padRadius});
    } else {
      add(nullptr, "SteerLeft", g.steerLeft);
      add(nullptr, "SteerRight", g.steerRight);
      add(nullptr, "Brake", g.brake);
      add(nullptr, "Throttle", g.throttle);
    }
  }
  return out;
}

}  // namespace hc
