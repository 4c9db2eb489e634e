#pragma once
// One fare ride, as every job car drives it: the car picks up a fare it touches (faster than the job's safe
// speed brings up the game-over screen, and the fare still boards), and driving into a drop zone with a
// fare aboard pays the fare and sets them down at the exit, standing upright. A car built of several
// colliders drives into a zone once, from its first contact until its last one ends.
//
// Each job is one row (`FareJob`): its tags, its fare and its safe speed, and a small hook for what it does
// of its own as a fare boards, as one is set down and after every drop-off.
#include <string_view>

#include "jobs/ApproachSpeed.h"
#include "platform/core/Component.h"
#include "platform/physics/Touches.h"

namespace hc {

class Animator;
class Text;

namespace jobs {

struct FareJob {
  std::string_view fareTag;  // who rides ("Passenger", "Patient")
  std::string_view zoneTag;  // where they are set down ("Dest", "Hospital")
  float fare;
  float safePickupSpeed;
  void (*boards)(Component& car, Object& fare);  // may be null
  void (*setDown)(Object& fare);                 // may be null
  void (*afterDropOff)(Component& car);          // paid or not
  std::string_view aboardGuide;                  // the line of what to do next while a fare rides
};

// The car's own fields the ride uses.
struct FareSeat {
  ObjectHandle& fare;             // picked up last; kept after the drop-off
  const ObjectHandle& exit;       // where a fare is set down
  const Handle<Animator>& strip;  // the job strip: "SeatedAmb", "Earned"
  const ObjectHandle& gameover;
  const Handle<Text>& guide;     // the line of what to do next (may be none)
  std::string_view pickUpGuide;  // what it says while no fare rides
};

// Brings up the job's line of what to do next with these words (written only when they change).
void showGuide(const Handle<Text>& guide, std::string_view words);

class FareRide {
 public:
  // Before each physics step (the car's fixedUpdate).
  void sample(const Component& car);
  // The car's contacts.
  void collided(Component& car, const FareJob& job, const FareSeat& seat, const Contact& c);
  void entered(Component& car, const FareJob& job, const FareSeat& seat, const Contact& c);
  void left(const FareJob& job, const Contact& c);
  // The car switched off: no exits come for the zones it was in.
  void clear() { zones_.clear(); }

 private:
  void pickUp(Component& car, const FareJob& job, const FareSeat& seat, Object& fare);
  void dropOff(Component& car, const FareJob& job, const FareSeat& seat);
  Touches zones_;
  ApproachSpeed approach_;
};

}  // namespace jobs
}  // namespace hc
