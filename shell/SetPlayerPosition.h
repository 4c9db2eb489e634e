#pragma once
// Puts the player back beside the mission marker it last used when the city loads again.
#include "platform/core/Component.h"
#include "shell/contract/PlayerReturn.h"

namespace hc {

class SetPlayerPosition : public Component {
 public:
  ObjectHandle player;

  void start() override;
  static void describe(TypeBuilder<SetPlayerPosition>& t);
};

}  // namespace hc
