#pragma once
// The driving canvas's instruments: the speed of the car the car camera rig follows, in km/h, whether its
// engine runs, and the stored cash (the HUD that shows it on foot is hidden while driving, and a fare pays
// at the wheel). The texts are written only when what they show changes.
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
  Handle<Text> cashText;

  void update() override;

  static void describe(TypeBuilder<CarDashboard>& t);

 private:
  int shownKmh_ = -1;
  int shownEngine_ = -1;
  float shownCash_ = 0.0f;
  bool cashShown_ = false;
};

}  // namespace hc
