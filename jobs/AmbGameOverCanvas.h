#pragma once
// The jobs' game-over screen: it stops the game when first shown; Restart plays the scene again at full
// speed, ExitGame goes back to the city (still stopped, until the city's start overlay sets the speed).
#include "platform/core/Component.h"

namespace hc {

class AmbGameOverCanvas : public Component {
 public:
  void start() override;
  void Restart();
  void ExitGame();
  static void describe(TypeBuilder<AmbGameOverCanvas>& t);
};

}  // namespace hc
