#pragma once
// The marker on the ambulance's patient: it sits on the patient seen last and hides when there is none.
#include "platform/core/Component.h"

namespace hc {

class PatientTraker : public Component {
 public:
  ObjectHandle p;  // the patient being followed
  void lateUpdate() override;
  static void describe(TypeBuilder<PatientTraker>& t);
};

}  // namespace hc
