#pragma once
// The canvas shown when a scene starts: it holds the scene paused until the player begins.
#include "platform/core/Component.h"

namespace hc {

class StartupCanvas : public Component {
 public:
  void start() override;
  void StartGame();
  void ShowAd();

  static void describe(TypeBuilder<StartupCanvas>& t);

 private:
  void begin();
};

}  // namespace hc
