#pragma once
// The settings panel: its slider sets the master volume of all game audio while the panel is open.
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class SettingMenu : public Component {
 public:
  Handle<Slider> masterVol;

  void update() override;
  static void describe(TypeBuilder<SettingMenu>& t);
};

}  // namespace hc
