#include "shell/BackKey.h"

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

void BackKey::describe(TypeBuilder<BackKey>& t) {
  t.field("panels", &BackKey::panels).field("buttons", &BackKey::buttons).field("otherwise", &BackKey::otherwise);
}

namespace {
// Presses the button as a tap would, when a player could tap it now.
void press(const ObjectHandle& h) {
  if (Object* o = h.get())
    if (Button* b = o->get<Button>(); b && b->pressable()) b->click();
}
}  // namespace

void BackKey::update() {
  if (!input().keyDown(Key::Escape)) return;
  for (size_t i = 0; i < panels.size(); ++i) {
    const Object* panel = panels[i].get();
    if (!panel || !panel->activeInHierarchy()) continue;
    // A hidden canvas hides its panels too.
    bool shown = true;
    for (const Object* o = panel; o && shown; o = o->transform().parent())
      if (const Canvas* c = o->get<Canvas>()) shown = c->shown();
    if (!shown) continue;
    if (i < buttons.size()) press(buttons[i]);
    return;
  }
  press(otherwise);
}

}  // namespace hc
