#pragma once
// The settings panel: its slider sets the master volume of all game audio while the panel is open. Each
// time the panel opens the slider starts from the volume in force, so opening it never changes what the
// player hears; the volume is kept for the run only, never stored. `volumeText` shows the value.
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class SettingMenu : public Component {
 public:
  Handle<Slider> masterVol;
  Handle<Text> volumeText;  // the slider's value in percent

  void onEnable() override;
  void update() override;
  static void describe(TypeBuilder<SettingMenu>& t);

 private:
  int shownPercent_ = -1;
};

}  // namespace hc
