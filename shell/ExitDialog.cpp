/*
 * Answers the exit question: Yes quits the engine, No goes back through the menu controller, which
 * hides the panel. start() looks that controller up by object name, replacing whatever the content
 * set.
 */
#include "shell/ExitDialog.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

void ExitDialog::describe(TypeBuilder<ExitDialog>& t) {
  t.field("mc", &ExitDialog::mc);
  t.op("No", &ExitDialog::No).op("Yes", &ExitDialog::Yes);
}

void ExitDialog::start() {
  Object* menu = scene().find("MenuController");
  MenuController* c = menu ? menu->get<MenuController>() : nullptr;
  mc = c ? c->handleAs<MenuController>() : Handle<MenuController>{};
}

void ExitDialog::No() {
  if (MenuController* c = mc.get()) c->ShowMainMenu();
}

void ExitDialog::Yes() { engine().quit(); }

}  // namespace hc
