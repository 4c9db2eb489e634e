#pragma once
// The drop-off of a side mission: the player, or a car, reaching it delivers the package. Its side mission
// (the one whose target it is) sees the delivery; the shared flag of the side missions is raised too.
#include "platform/core/Component.h"

namespace hc {

class SideMissionTarget : public Component {
 public:
  void onTriggerEnter(const Contact& c) override;
  bool reached() const { return reached_; }
  // A mission taken again: its drop-off waits for a new delivery.
  void reset() { reached_ = false; }
  static void describe(TypeBuilder<SideMissionTarget>& t);

 private:
  bool reached_ = false;
};

}  // namespace hc
