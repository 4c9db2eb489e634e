#pragma once
// The count of what a mission still asks for (gates to drive through, boatsmen, cars, buoys), kept on a
// text beside the objective: its label followed by the number left. The count is the one that the scene's
// mission manager or mission screen (on `source`) finishes the mission with.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class TargetsLeft : public Component {
 public:
  ObjectHandle source;  // the object carrying the MissionsManager, GangMissionCanvas or BoatMissionCanvas
  std::string label;    // "Gates left: "

  void update() override;
  // What is left now, or -1 when the source counts nothing.
  int left() const;
  static void describe(TypeBuilder<TargetsLeft>& t);

 private:
  int shown_ = -2;  // the count the text was last written with
};

}  // namespace hc
