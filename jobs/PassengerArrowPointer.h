#pragma once
// The arrow under the taxi: it points at the waiting passenger, or, with a passenger aboard, at the lit
// destination; with neither it is hidden.
#include "platform/core/Component.h"

namespace hc {

class PassengerArrowPointer : public Component {
 public:
  void lateUpdate() override;
  static void describe(TypeBuilder<PassengerArrowPointer>&) {}

 private:
  int shown_ = -1;  // whether its meshes show (-1: not yet set)
};

}  // namespace hc
