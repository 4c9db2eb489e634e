// The console's fingers: `finger N down X Y`, `finger N move X Y`, `finger N up`, through the same routing
// as a real touch screen (an advert, the canvases, the on-screen controls, else the world).
#include <cmath>

#include "app/Console.h"
#include "app/ShownWidgets.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiDraw.h"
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

}  // namespace

std::string Console::doApp(const Words& w) {
  using AppEvent = Engine::AppEvent;
  if (w[1] == "background")
    engine_.appEvent(AppEvent::Background);
  else if (w[1] == "foreground")
    engine_.appEvent(AppEvent::Foreground);
  else if (w[1] == "lowmemory")
    engine_.appEvent(AppEvent::LowMemory);
  else
    return usageError(w[0]);
  return "ok";
}

// The shown widgets a player reads or touches (ShownWidgets.h), named as `find` names them.
std::string Console::doUi(const Words&) {
  if (!engine_.scene()) return "error no scene is loaded";
  const std::vector<ShownWidget> widgets = shownWidgets(engine_);
  std::string list = std::to_string(widgets.size());
  for (const ShownWidget& w : widgets)
    list += " " + quoted(w.object ? nameOf(*w.object) : w.name) + " " + rectText(w.rect);
  return "ok " + list;
}

}  // namespace hc
