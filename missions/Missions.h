#pragma once
// A mission marker in the city: a trigger volume named after the mission's scene. Walking into it pauses
// the game and opens the objective screen with the mission's objective.
#include "platform/core/Component.h"

namespace hc {

class Missions : public Component {
 public:
  ObjectHandle objObj;   // its name is the objective sentence
  ObjectHandle OCanvas;  // the objective screen (ObjectiveCanvas)

  void start() override;
  void onTriggerEnter(const Contact& c) override;
  static void describe(TypeBuilder<Missions>& t);
};

}  // namespace hc
