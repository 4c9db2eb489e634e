#pragma once
// The settings panel: its slider sets the master volume of all game audio while the panel is open. Each
// time the panel opens the slider starts from the volume in force, so opening it never changes what the
// player hears; the volume is kept for the run only, never stored. `volumeText` shows the value.
// The graphics buttons step through the stored graphics choices (anti-aliasing, shadows, render scale;
// platform/window/GraphicsSettings.h), each starting from AUTO, which suits the machine's renderer.
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class SettingMenu : public Component {
 public:
  Handle<Slider> masterVol;
  Handle<Text> volumeText;                                      // the slider's value in percent
  Handle<Text> antiAliasingText, shadowsText, renderScaleText;  // each choice as it stands

  void onEnable() override;
  void update() override;
  void CycleAntiAliasing();
  void CycleShadows();
  void CycleRenderScale();
  static void describe(TypeBuilder<SettingMenu>& t);

 private:
  void showChoices();
  int shownPercent_ = -1;
};

}  // namespace hc
