#pragma once
// A car that carries a job (the taxi, the ambulance) as the car's get-in code starts it: getting in calls
// the first fare.
//
//   for (JobCar* job : car.getAll<JobCar>()) job->StartMission();
//
// Modules that use it register the type (registering again is harmless), so that it is known whichever
// module comes first.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace hc {

class JobCar : public Component {
 public:
  // The job begins: the first fare is called.
  virtual void StartMission() = 0;
};

inline void registerJobCar(ComponentRegistry& r) { r.addAbstract<JobCar>("JobCar"); }

}  // namespace hc
