#pragma once
// Lights the city's mission markers from the stored progress: every mission up to the newest unlocked one
// ("CurrentMission") is active, the later ones are hidden.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class MissionUnlocker : public Component {
 public:
  std::vector<ObjectHandle> missions;  // the markers in chain order

  void start() override;
  static void describe(TypeBuilder<MissionUnlocker>& t);
};

}  // namespace hc
