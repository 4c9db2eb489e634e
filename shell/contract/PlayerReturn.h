#pragma once
// Where the player comes back to in the city. A mission writes the marker he used as he takes it on; a
// job's car whose exit reloads the city writes where he stepped out. When the city loads again, the
// shell's SetPlayerPosition puts him beside the marker (outside its trigger), or where he got out.
//
//   engine.statics<SetPlayerPositionStatics>().playerLastPos = markerPosition;
//   engine.statics<SetPlayerPositionStatics>().steppedOut(where, yaw);
//
// It outlives scene loads for the whole run; a zero marker means none has been used yet. The shell
// registers it (its names are "SetPlayerPosition.playerLastPos", ...).
#include <glm/vec3.hpp>

#include "platform/core/Statics.h"

namespace hc {

struct SetPlayerPositionStatics {
  glm::vec3 playerLastPos{0.0f};
  // Set by a car's exit that reloads the city, and read once by the city that loads next.
  bool fromCar = false;
  glm::vec3 carExitPos{0.0f};
  float carExitYaw = 0.0f;  // degrees about +y

  void steppedOut(glm::vec3 where, float yaw) {
    fromCar = true;
    carExitPos = where;
    carExitYaw = yaw;
  }

  static void describe(StaticsBuilder<SetPlayerPositionStatics>& s) {
    s.field("playerLastPos", &SetPlayerPositionStatics::playerLastPos)
        .field("fromCar", &SetPlayerPositionStatics::fromCar)
        .field("carExitPos", &SetPlayerPositionStatics::carExitPos)
        .field("carExitYaw", &SetPlayerPositionStatics::carExitYaw);
  }
};

}  // namespace hc
