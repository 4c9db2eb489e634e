/*
 * Compares the stored player life with the last reading; a drop sets the image to full strength,
 * and other frames fade it towards zero.
 */
#include "shell/HitFlash.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "population/contract/CharacterLife.h"

namespace hc {

namespace {
const NameKey kPlayer("Player");
}

void HitFlash::describe(TypeBuilder<HitFlash>& t) {
  t.field("flash", &HitFlash::flash).field("strength", &HitFlash::strength).field("fadeTime", &HitFlash::fadeTime);
}

void HitFlash::start() { show(0.0f); }

void HitFlash::show(float alpha) {
  alpha_ = alpha;
  if (Image* img = flash.get()) {
    img->color.a = alpha;
    if (img->object().activeSelf() != (alpha > 0.0f)) img->object().setActive(alpha > 0.0f);
  }
}

// Late in the frame, after the player's Ped has written this frame's life.
void HitFlash::lateUpdate() {
  if (scene().findWithTag(kPlayer)) {
    const float life = kStoredPlayerHealth.get(settings());
    // A negative last_ means no earlier reading, so that life is stored without a flash.
    if (last_ >= 0.0f && life < last_) {
      last_ = life;
      show(strength);
      return;
    }
    last_ = life;
  }
  // Unscaled time keeps the fade independent of the time scale: strength 0.5 and fadeTime 0.5 lose
  // 0.1 in 0.1 seconds.
  if (alpha_ > 0.0f) show(std::max(0.0f, alpha_ - strength * engine().unscaledDeltaTime() / std::max(fadeTime, 1e-3f)));
}

}  // namespace hc
