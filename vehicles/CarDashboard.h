#pragma once
// The driving canvas's instruments: the speed of the car the car camera rig follows, in km/h, and whether
// its engine runs. The texts are written only when what they show changes.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class CarCameraRig;
class Text;

class CarDashboard : public Component {
 public:
  // --- designer-set
  Handle<CarCameraRig> rig;  // the car camera rig, whose followed car is shown
  Handle<Text> speedText;
  Handle<Text> engineText;

  void update() override;

  static void describe(TypeBuilder<CarDashboard>& t);

 private:
  int shownKmh_ = -1;
  int shownEngine_ = -1;
};

}  // namespace hc
