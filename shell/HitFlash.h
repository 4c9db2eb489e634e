#pragma once
// A red flash over the view each time the player loses health, so that a hit is seen even from behind.
// It follows the stored "PlayerHealth" that the player's Ped writes every frame: a drop since the last
// frame lights `flash` at `strength` and it fades out over `fadeTime` real seconds (a hit taken just as
// the game pauses still fades). The flash object is only active while it shows, so it never takes a tap.
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class HitFlash : public Component {
 public:
  Handle<Image> flash;
  float strength = 0.45f;  // alpha at the moment of the hit
  float fadeTime = 0.5f;

  void start() override;
  void lateUpdate() override;

  static void describe(TypeBuilder<HitFlash>& t);

 private:
  void show(float alpha);
  float last_ = -1.0f;  // the life seen last frame; below 0 before the first reading
  float alpha_ = 0.0f;
};

}  // namespace hc
