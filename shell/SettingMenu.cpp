#include "shell/SettingMenu.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"

namespace hc {

void SettingMenu::describe(TypeBuilder<SettingMenu>& t) {
  t.field("masterVol", &SettingMenu::masterVol).field("volumeText", &SettingMenu::volumeText);
}

void SettingMenu::onEnable() {
  Slider* s = masterVol.get();
  AudioService* audio = engine().service<AudioService>();
  if (s && audio) s->setValue(audio->masterVolume());
}

void SettingMenu::update() {
  Slider* s = masterVol.get();
  if (!s) return;
  if (AudioService* audio = engine().service<AudioService>()) audio->setMasterVolume(s->value);
  if (Text* t = volumeText.get()) {
    const float span = s->maxValue - s->minValue;
    const int percent = span > 0 ? static_cast<int>(std::lround(100.0f * (s->value - s->minValue) / span)) : 0;
    if (percent != shownPercent_) {
      shownPercent_ = percent;
      t->text = std::to_string(percent) + "%";
    }
  }
}

}  // namespace hc
