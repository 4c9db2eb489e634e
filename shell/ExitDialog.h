#pragma once
// The exit confirmation panel of the title menu.
#include "platform/core/Component.h"
#include "shell/MenuController.h"

namespace hc {

class ExitDialog : public Component {
 public:
  Handle<MenuController> mc;

  void start() override;
  void No();
  void Yes();

  static void describe(TypeBuilder<ExitDialog>& t);
};

}  // namespace hc
