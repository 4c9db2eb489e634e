#pragma once
// The screen the game is shown on, in pixels. Headless runs have no window but still project through the
// main camera, so they see a notional 1920 x 1080 screen; the window keeps this in step with its drawable
// size (and says whether touch controls are in use).
#include <glm/vec2.hpp>

namespace hc {

class Engine;

struct Screen {
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool touchControls = false;  // the on-screen pad and pedals are shown

  glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }

  // The engine's screen (made with the notional size the first time it is asked for).
  static Screen& of(Engine& engine);
};

}  // namespace hc
