#pragma once
// The delivery zone of a side mission: the player, or a car, reaching it completes the side missions.
#include "platform/core/Component.h"

namespace hc {

class SideMissionTarget : public Component {
 public:
  void onTriggerEnter(const Contact& c) override;
  static void describe(TypeBuilder<SideMissionTarget>& t);
};

}  // namespace hc
