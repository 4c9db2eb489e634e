#pragma once
// The screen the game is shown on, in pixels. Headless runs have no window but still project through the
// main camera, so they see a notional 1920 x 1080 screen; the window keeps this in step with its drawable
// size (and says whether touch controls are in use).
//
// The safe area is the part of the screen clear of a phone's cut-out and rounded corners: insets in pixels
// from each edge (`--safe-area L T R B` simulates one). The interface is laid out inside it; the 3D view
// and full-screen backgrounds still fill the whole screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "platform/ui/RectTransform.h"

namespace hc {

class Engine;

struct Screen {
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool touchControls = false;  // the on-screen pad and pedals are shown
  bool touchFirst = false;     // played by touch, as on a phone: texts speak of taps, not keys
  glm::vec4 safeInsets{0.0f};  // left, top, right, bottom, in pixels of this screen

  // A view drawn over part of the main one (the minimap), pixels from the top-left: marks that follow
  // things in the world (life bars) keep out of it.
  std::optional<ScreenRect> insetView;

  glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // The safe area on a picture of `picture` pixels (the screen itself, or a capture larger than it).
  ScreenRect safeRect(glm::vec2 picture) const;

  // The engine's screen (made with the notional size the first time it is asked for).
  static Screen& of(Engine& engine);
};

}  // namespace hc
