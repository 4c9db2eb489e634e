#pragma once
// The objective screen of the mission markers: the objective, a Start button that loads the mission's
// scene and a Close button that goes back to the city.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/Component.h"

namespace hc {

class Text;

// What the last marker walked into put on the screen; outlives scene loads.
struct ObjectiveCanvasStatics {
  std::string missionName;    // the scene that Start loads
  std::string objective;      // the sentence shown
  glm::vec3 playerPos{0.0f};  // the marker's position
};

class ObjectiveCanvas : public Component {
 public:
  Handle<Text> objText;

  void update() override;
  void Hide();
  void LoadMission();
  static void describe(TypeBuilder<ObjectiveCanvas>& t);
};

}  // namespace hc
