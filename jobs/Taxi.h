#pragma once
// The taxi: picks up a passenger it touches, and sets them down for a fare of 20 when it drives into the
// lit destination. Picking a passenger up faster than 5 units/s brings up the game-over screen. With a
// `PickNDrop` beside it (story missions) each drop-off counts one mission target instead of calling the
// next passenger.
#include <string>

#include "jobs/FareRide.h"
#include "jobs/contract/JobCar.h"
#include "platform/core/Component.h"

namespace hc {

class Animator;
class TaxiManager;
class Text;

class Taxi : public JobCar {
 public:
  Handle<TaxiManager> tm;
  ObjectHandle passanger;         // picked up last; kept after the drop-off
  ObjectHandle passangerExitPos;  // where a passenger is set down
  Handle<Animator> tmAnim;        // the job strip: "SeatedAmb", "Earned"
  ObjectHandle gameoverCanvas;
  Handle<Text> guide;                      // the line of what to do next
  std::string pickUpGuide = kPickUpGuide;  // what it says while no passenger rides

  static constexpr const char* kPickUpGuide = "Pick up the fare at the taxi stand (blue on the map)";
  static constexpr const char* kAboardGuide = "Fare on board: drive to the green marker";

  static constexpr float kFare = 20.0f;
  static constexpr float kSafePickupSpeed = 5.0f;
  static constexpr double kNextPassengerDelay = 2.0;

  void StartMission() override;
  void delay();  // the next passenger, two seconds from now

  void fixedUpdate() override;
  void onCollisionEnter(const Contact& c) override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerExit(const Contact& c) override;
  void onDisable() override { ride_.clear(); }

  static void describe(TypeBuilder<Taxi>& t);

 private:
  Routine nextPassengerLater();
  const jobs::FareJob& job() const;
  jobs::FareSeat seat() { return {passanger, passangerExitPos, tmAnim, gameoverCanvas, guide, pickUpGuide}; }
  jobs::FareRide ride_;
};

}  // namespace hc
