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

 private:
  int shown_ = -1;          // whether the meshes show (-1: not yet set)
  ObjectHandle shownTall_;  // the tall pointer they were set on
};

}  // namespace hc
