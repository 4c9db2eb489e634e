#include "shell/SettingMenu.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"

namespace hc {

void SettingMenu::describe(TypeBuilder<SettingMenu>& t) { t.field("masterVol", &SettingMenu::masterVol); }

void SettingMenu::update() {
  Slider* s = masterVol.get();
  AudioService* audio = engine().service<AudioService>();
  if (s && audio) audio->setMasterVolume(s->value);
}

}  // namespace hc
