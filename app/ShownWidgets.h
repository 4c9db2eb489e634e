#pragma once
// What a player sees on the screen to read or to touch, each with its rectangle in pixels from the top-left:
// the canvases' texts, pictures, buttons and sliders (those hidden behind a full-screen cover left out), the
// onGui labels where they are drawn, the cameras drawn into a part of the screen (the minimap), and the
// on-screen controls while they are up. The console's `ui` answers it; the layout tests check it.
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace hc {

class Engine;
class Object;

struct ShownWidget {
  Object* object = nullptr;  // the element's object, or null (a label, a touch control)
  std::string name;          // for those with no object: "TouchPad", "Throttle", "label:TEXT", ...
  ScreenRect rect;
};

std::vector<ShownWidget> shownWidgets(Engine& engine);

}  // namespace hc
