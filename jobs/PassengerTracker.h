#pragma once
// The floating marker over the taxi's passenger: it follows the passenger seen last, one unit above them,
// and hides when there is none.
#include "platform/core/Component.h"

namespace hc {

class PassengerTracker : public Component {
 public:
  static constexpr float kHeight = 1.0f;
  void lateUpdate() override;
  static void describe(TypeBuilder<PassengerTracker>& t);

 private:
  ObjectHandle p;
};

}  // namespace hc
