/*
 * Enters the jobs' components in the registry, each under a string spelled exactly like its class,
 * unusual spellings included. The shared job car is registered first, and the two cars built on it
 * name it as a second type.
 */
#include "jobs/JobsModule.h"

#include "jobs/AmbGameOverCanvas.h"
#include "jobs/Ambulance.h"
#include "jobs/Destination.h"
#include "jobs/Hospital.h"
#include "jobs/Passanger.h"
#include "jobs/PassengerArrowPointer.h"
#include "jobs/PassengerTracker.h"
#include "jobs/Patient.h"
#include "jobs/PatientArrowPointer.h"
#include "jobs/PatientTraker.h"
#include "jobs/PickNDrop.h"
#include "jobs/Taxi.h"
#include "jobs/TaxiManager.h"
#include "jobs/contract/JobCar.h"
#include "platform/core/Registry.h"

namespace hc {

void registerJobsComponents(ComponentRegistry& r) {
  // Kept ahead of Taxi and Ambulance, whose entries refer to JobCar.
  registerJobCar(r);
  r.add<TaxiManager>("TaxiManager");
  r.add<Taxi, JobCar>("Taxi");
  r.add<Passanger>("Passanger");
  r.add<PassengerTracker>("PassengerTracker");
  r.add<PassengerArrowPointer>("PassengerArrowPointer");
  r.add<Destination>("Destination");
  r.add<PickNDrop>("PickNDrop");
  r.add<Hospital>("Hospital");
  // Ambulance derives from JobCar, so the base is named here as well; components without it are
  // added by their own type alone.
  r.add<Ambulance, JobCar>("Ambulance");
  r.add<Patient>("Patient");
  r.add<PatientTraker>("PatientTraker");
  r.add<PatientArrowPointer>("PatientArrowPointer");
  r.add<AmbGameOverCanvas>("AmbGameOverCanvas");
}

}  // namespace hc
