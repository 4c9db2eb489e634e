#pragma once
// The arrow under the ambulance and the tall pointer in the street: both show the waiting patient, or, with
// a patient aboard, the hospital; with neither both are hidden.
#include "platform/core/Component.h"

namespace hc {

class PatientArrowPointer : public Component {
 public:
  ObjectHandle ppointerTall;
  void lateUpdate() override;
  static void describe(TypeBuilder<PatientArrowPointer>& t);
};

}  // namespace hc
