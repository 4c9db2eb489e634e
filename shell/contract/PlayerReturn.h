#pragma once
// Where the player comes back to in the city: the mission marker he last used. A mission writes it as the
// player takes it on; when the city loads again, the shell's SetPlayerPosition puts the player beside it.
//
//   engine.statics<SetPlayerPositionStatics>().playerLastPos = markerPosition;
//
// It outlives scene loads for the whole run; zero means no marker has been used yet. The shell registers
// it (its name is "SetPlayerPosition.playerLastPos").
#include <glm/vec3.hpp>

#include "platform/core/Statics.h"

namespace hc {

struct SetPlayerPositionStatics {
  glm::vec3 playerLastPos{0.0f};

  static void describe(StaticsBuilder<SetPlayerPositionStatics>& s) {
    s.field("playerLastPos", &SetPlayerPositionStatics::playerLastPos);
  }
};

}  // namespace hc
