#pragma once
// The ambulance: the taxi's twin with one fixed destination. It picks up a patient it touches (faster than
// 5 units/s brings up the game-over screen), and driving into the hospital's drop zone pays 20 and calls the
// next patient two seconds later.
#include "jobs/FareRide.h"
#include "jobs/contract/JobCar.h"
#include "platform/core/Component.h"

namespace hc {

class Animator;
class Hospital;
class Text;

class Ambulance : public JobCar {
 public:
  Handle<Hospital> hos;         // found on start: the object tagged "Hospital"
  ObjectHandle patient;         // picked up last; kept after the drop-off
  ObjectHandle patientExitPos;  // where a patient is set down
  Handle<Animator> hosAnim;     // the job strip: "SeatedAmb", "Earned"
  ObjectHandle gameoverCanvas;
  Handle<Text> guide;  // the line of what to do next

  static constexpr const char* kPickUpGuide = "Pick up the patient (blue on the map)";
  static constexpr const char* kAboardGuide = "Patient on board: take them to the hospital (white on the map)";

  static constexpr float kFare = 20.0f;
  static constexpr float kSafePickupSpeed = 5.0f;
  static constexpr double kNextPatientDelay = 2.0;

  void start() override;
  void StartMission() override;
  void delay();  // the next patient, two seconds from now

  void fixedUpdate() override;
  void onCollisionEnter(const Contact& c) override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onDisable() override { ride_.clear(); }

  static void describe(TypeBuilder<Ambulance>& t);

 private:
  Routine nextPatientLater();
  void findHospital();
  jobs::FareSeat seat() { return {patient, patientExitPos, hosAnim, gameoverCanvas, guide, kPickUpGuide}; }
  jobs::FareRide ride_;
};

}  // namespace hc
