#pragma once
// Where the game is heard from (on the camera the player sees through). Spatial audio sources fade with
// their distance from the enabled listener and pan with its right-hand side.
#include "platform/core/Component.h"

namespace hc {

class AudioListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<AudioListener>&) {}
};

}  // namespace hc
