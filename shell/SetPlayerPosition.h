#pragma once
// When the city loads again, puts the player where he left it: where he stepped out of a job's car, or
// beside the mission marker he last used, on open ground outside its trigger.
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
