#pragma once
// Puts the player back beside the mission marker it last used when the city loads again.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace hc {

// Outlives scene loads for the whole run; zero means no marker has been used yet.
struct SetPlayerPositionStatics {
  glm::vec3 playerLastPos{0.0f};

  static void describe(StaticsBuilder<SetPlayerPositionStatics>& s) {
    s.field("playerLastPos", &SetPlayerPositionStatics::playerLastPos);
  }
};

class SetPlayerPosition : public Component {
 public:
  ObjectHandle player;

  void start() override;
  static void describe(TypeBuilder<SetPlayerPosition>& t);
};

}  // namespace hc
