#pragma once
// The hospital's drop zone (tagged "Hospital", a trigger volume): it places each new patient at one of the
// spawn points tagged "PatientPos", chosen at random, and announces them on the job strip two seconds later.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class Animator;

class Hospital : public Component {
 public:
  Handle<Animator> hAnim;
  std::vector<ObjectHandle> pPos;  // filled on start from the objects tagged "PatientPos"
  ObjectHandle patient;            // the patient spawned last

  static constexpr double kAnnounceDelay = 2.0;

  void start() override;
  void GeneratePatients();
  void StartAnim();

  static void describe(TypeBuilder<Hospital>& t);
};

}  // namespace hc
