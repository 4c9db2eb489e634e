#pragma once
// The taxi job's dispatcher: places the next passenger at a random pick-up point and lights one random
// destination. "NewPatient" is announced on the job strip two seconds after each new passenger.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class Animator;

class TaxiManager : public Component {
 public:
  Handle<Animator> hAnim;
  std::vector<ObjectHandle> pPos;  // pick-up points (their positions only)
  std::vector<ObjectHandle> pDes;  // destinations, tagged "Dest", inactive until chosen
  ObjectHandle passanger;          // the passenger spawned last

  static constexpr double kAnnounceDelay = 2.0;

  void GeneratePassangers();
  void GenerateDest();
  void StartAnim();

  static void describe(TypeBuilder<TaxiManager>& t);
};

}  // namespace hc
