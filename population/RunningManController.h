#pragma once
// The chase check: shows how far behind the runner the player is, and fails the run the first frame the
// gap grows past maxDistance.
#include "platform/core/Component.h"

namespace hc {

class Slider;

class RunningManController : public Component {
 public:
  Handle<Slider> sl;
  float maxDistance = 30.0f;
  ObjectHandle player;
  ObjectHandle target;
  bool isFail = false;

  void update() override;
  static void describe(TypeBuilder<RunningManController>& t);
};

}  // namespace hc
