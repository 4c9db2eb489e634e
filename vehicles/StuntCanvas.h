#pragma once
// The stunt run's intro: the game waits behind it until the start button is pressed.
#include "platform/core/Component.h"

namespace hc {

class StuntCanvas : public Component {
 public:
  void start() override;
  void StartLevel();
  static void describe(TypeBuilder<StuntCanvas>& t);
};

}  // namespace hc
