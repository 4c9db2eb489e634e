#pragma once
// Where a user-interface element sits on the screen: anchors as fractions of the parent's rectangle, and
// offsets in reference pixels that scale with the screen (the canvas scaler's reference is 1920 x 1080).
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace hc {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels from the top-left corner
  bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};  // (0,0) top-left of the parent, (1,1) bottom-right
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};  // reference pixels from the anchor point, +y downwards
  glm::vec2 sizeDelta{100.0f, 100.0f};     // reference pixels added to the anchors' span

  // The element's rectangle on a screen of that size, following the parents' rectangles.
  ScreenRect rect(glm::vec2 screen) const;
  // The rectangle this element's anchors and offsets are measured in (its parent's, or the screen).
  ScreenRect parentRect(glm::vec2 screen) const;
  // Moves the element so its pivot sits on a screen point given as cameras give them (pixels from the
  // bottom-left corner), as health bars and crosshairs follow things in the world.
  void placeAt(glm::vec2 screenPoint, glm::vec2 screen);
  static constexpr glm::vec2 kReference{1920.0f, 1080.0f};

  static void describe(TypeBuilder<RectTransform>& t);
};

}  // namespace hc
