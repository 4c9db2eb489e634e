/*
 * Ties the panel's slider to the master volume and steps the stored graphics choices through fixed
 * tables. Volume goes from the audio service into the slider when the panel opens, and from the
 * slider to the service on each update. The graphics labels are redrawn from the stored settings
 * after each step, so they show what was stored.
 */
#include "shell/SettingMenu.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/window/GraphicsSettings.h"

namespace hc {

void SettingMenu::describe(TypeBuilder<SettingMenu>& t) {
  t.field("masterVol", &SettingMenu::masterVol).field("volumeText", &SettingMenu::volumeText);
  t.field("antiAliasingText", &SettingMenu::antiAliasingText).field("shadowsText", &SettingMenu::shadowsText);
  t.field("renderScaleText", &SettingMenu::renderScaleText);
  t.op("CycleAntiAliasing", &SettingMenu::CycleAntiAliasing).op("CycleShadows", &SettingMenu::CycleShadows);
  t.op("CycleRenderScale", &SettingMenu::CycleRenderScale);
}

namespace {
constexpr const char* kAntiAliasing[] = {"AUTO", "ON", "OFF"};
constexpr const char* kShadows[] = {"AUTO", "HIGH", "LOW", "OFF"};
// Render scales in the order the button steps through them; 0 is automatic.
constexpr float kScales[] = {0.0f, 1.0f, 0.75f, 0.5f};

void show(const Handle<Text>& h, const std::string& label) {
  if (Text* t = h.get(); t && t->text != label) t->text = label;
}
}  // namespace

void SettingMenu::CycleAntiAliasing() {
  const int now = settings().getInt(GraphicsSettings::kAntiAliasingKey);
  // Clamping first brings a stored value outside the table back into range: 7 becomes 2, and the
  // step then wraps to 0 (AUTO).
  settings().setInt(GraphicsSettings::kAntiAliasingKey, (std::clamp(now, 0, 2) + 1) % 3);
  showChoices();
}

void SettingMenu::CycleShadows() {
  const int now = settings().getInt(GraphicsSettings::kShadowsKey);
  settings().setInt(GraphicsSettings::kShadowsKey, (std::clamp(now, 0, 3) + 1) % 4);
  showChoices();
}

void SettingMenu::CycleRenderScale() {
  const float now = settings().getFloat(GraphicsSettings::kRenderScaleKey);
  size_t at = 0;
  // A stored scale that matches no entry leaves the index at 0, so 0.9 steps to 1.0. A match at
  // 0.5 has index 3 and wraps to automatic.
  for (size_t i = 0; i < std::size(kScales); ++i)
    if (std::abs(kScales[i] - now) < 1e-3f) at = i;
  settings().setFloat(GraphicsSettings::kRenderScaleKey, kScales[(at + 1) % std::size(kScales)]);
  showChoices();
}

void SettingMenu::showChoices() {
  show(antiAliasingText, kAntiAliasing[std::clamp(settings().getInt(GraphicsSettings::kAntiAliasingKey), 0, 2)]);
  show(shadowsText, kShadows[std::clamp(settings().getInt(GraphicsSettings::kShadowsKey), 0, 3)]);
  const float scale = settings().getFloat(GraphicsSettings::kRenderScaleKey);
  show(renderScaleText, scale > 0.0f ? std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + "%" : "AUTO");
}

void SettingMenu::onEnable() {
  showChoices();
  Slider* s = masterVol.get();
  AudioService* audio = engine().service<AudioService>();
  // Has to come before the next update(), which pushes the slider's value into the audio service
  // and would overwrite the volume in force.
  if (s && audio) s->setValue(audio->masterVolume());
}

void SettingMenu::update() {
  Slider* s = masterVol.get();
  if (!s) return;
  if (AudioService* audio = engine().service<AudioService>()) audio->setMasterVolume(s->value);
  if (Text* t = volumeText.get()) {
    const float span = s->maxValue - s->minValue;
    // The share of the slider's span, not the raw value: 5 on a slider from 0 to 20 reads 25%. An
    // empty span reads 0% instead of dividing by zero.
    const int percent = span > 0 ? static_cast<int>(std::lround(100.0f * (s->value - s->minValue) / span)) : 0;
    if (percent != shownPercent_) {
      shownPercent_ = percent;
      t->text = std::to_string(percent) + "%";
    }
  }
}

}  // namespace hc
