// The console's fingers: `finger N down X Y`, `finger N move X Y`, `finger N up`, through the same routing
// as a real touch screen (an advert, the canvases, the on-screen controls, else the world).
#include <cmath>

#include "app/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"
#include "platform/window/TouchScreen.h"

namespace hc {

std::string Console::doFinger(const Words& w) {
  int n = 0;
  if (!parseInt(w[1], n) || n < 1 || n > TouchScreen::kConsoleFingers)
    return "error finger takes a number from 1 to " + std::to_string(TouchScreen::kConsoleFingers) + ", not " + w[1];
  const std::string& phase = w[2];
  glm::vec2 p(0.0f);
  if (phase == "down" || phase == "move") {
    if (w.size() != 5 || !parseReal(w[3], p.x) || !parseReal(w[4], p.y)) return usageError(w[0]);
  } else if (phase != "up" || w.size() != 3) {
    return usageError(w[0]);
  }
  std::string error;
  if (!TouchScreen::of(engine_).consoleFinger(n, phase == "down", phase == "up", p, error)) return "error " + error;
  return "ok";
}

namespace {

std::string rectText(const ScreenRect& r) {
  auto n = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
  return n(r.x) + " " + n(r.y) + " " + n(r.w) + " " + n(r.h);
}

std::string quoted(const std::string& name) { return name.find(' ') == std::string::npos ? name : "\"" + name + "\""; }

// Whether an element is one a player reads or touches on its own: a button or slider as a whole (what is
// drawn inside it belongs to it), a text with something to read, an image that can be seen.
bool readOrTouched(const UiElement& e) {
  Component* c = e.component.get();
  if (!c || e.rect.w <= 0.5f || e.rect.h <= 0.5f) return false;
  switch (e.kind) {
    case UiElement::Kind::Button:
    case UiElement::Kind::Slider:
      return true;
    case UiElement::Kind::Text: {
      if (e.button.get() || e.slider.get()) return false;
      const auto* t = static_cast<Text*>(c);
      return !t->text.empty() && t->color.a > 0.01f;
    }
    case UiElement::Kind::Image:
      if (e.button.get() || e.slider.get()) return false;
      return static_cast<Image*>(c)->color.a > 0.01f;
  }
  return false;
}

}  // namespace

// The shown widgets a player reads or touches, with their rectangles in pixels from the top-left: the
// canvases' elements in draw order, the cameras drawn into a part of the screen (the minimap), and the
// on-screen controls while they are up.
std::string Console::doUi(const Words&) {
  Scene* scene = engine_.scene();
  if (!scene) return "error no scene is loaded";
  TouchScreen& touch = TouchScreen::of(engine_);
  const glm::vec2 screen = touch.size();
  int count = 0;
  std::string list;
  auto add = [&](const std::string& name, const ScreenRect& r) {
    ++count;
    list += " " + quoted(name) + " " + rectText(r);
  };
  for (const UiElement& e : touch.layout().elements())
    if (readOrTouched(e)) add(nameOf(e.component.get()->object()), e.rect);
  for (Object* o : scene->findWithComponent(typeOf<Camera>())) {
    const auto* cam = o->get<Camera>();
    if (!cam || !cam->isActiveAndEnabled() || cam->rect == glm::vec4(0, 0, 1, 1)) continue;
    const glm::vec4 px = cam->pixelRect(screen);
    add(nameOf(*o), {px.x, screen.y - px.y - px.w, px.z, px.w});
  }
  if (touch.controlsShown()) {
    const TouchControls::Geometry g = touch.controls().geometry(screen);
    if (touch.controls().layout() == TouchControls::Layout::Walking) {
      add("TouchPad", {g.padCentre.x - g.padRadius, g.padCentre.y - g.padRadius, 2 * g.padRadius, 2 * g.padRadius});
    } else {
      add("SteerLeft", g.steerLeft);
      add("SteerRight", g.steerRight);
      add("Brake", g.brake);
      add("Throttle", g.throttle);
    }
  }
  return "ok " + std::to_string(count) + list;
}

}  // namespace hc
