#pragma once
// Shows a character's life bar only while the character is on screen: strictly inside the main camera's
// view (the edges count as off screen) and in front of it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class CheckingRendering : public Component {
 public:
  ObjectHandle lifebar1;  // the bar to show or hide; may be empty

  // Whether a viewport point (x, y across the view, z the depth in front) is on screen.
  static bool onScreen(glm::vec3 viewport) {
    return viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f && viewport.z > 0.0f;
  }

  void update() override;
  static void describe(TypeBuilder<CheckingRendering>& t);
};

}  // namespace hc
