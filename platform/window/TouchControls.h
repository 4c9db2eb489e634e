#pragma once
// On-screen controls for a phone. On foot: a walking pad at the bottom left; pushing it up, down, left or
// right holds W, S, A or D, exactly as the keys do (diagonals hold two). In a car: steering buttons at the
// bottom left (A, D) and brake and throttle pedals at the bottom right (S, W).
// They are shown once a finger has touched the screen (Auto), or always (On), or never (Off).
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Input.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;
struct ImFont;

namespace hc {

class TouchControls {
 public:
  enum class Mode { Auto, On, Off };
  enum class Layout { Walking, Driving };

  // How far from the pad's centre, as a fraction of its radius, a finger must go to hold a direction.
  static constexpr float kPadDeadZone = 0.3f;

  struct Geometry {
    glm::vec2 padCentre{0.0f};
    float padRadius = 0;
    ScreenRect steerLeft, steerRight, brake, throttle;
  };
  // Where the controls sit on a screen of that size (pixels from the top-left), scaled with its height and
  // kept inside its safe area: the pad and the steering at the bottom left, the pedals at the bottom right,
  // clear of the buttons and readouts the HUD keeps there.
  Geometry geometry(glm::vec2 screen) const;
  static Geometry geometry(glm::vec2 screen, const ScreenRect& safe);
  // The safe area's insets (left, top, right, bottom) as fractions of the screen's height, so that they
  // hold for a picture larger than the screen too.
  void setSafeInsets(glm::vec4 insetsPerHeight) { insets_ = insetsPerHeight; }

  void setMode(Mode m, Input& input);
  Mode mode() const { return mode_; }
  void noticeTouch() { touchSeen_ = true; }
  bool visible() const { return mode_ == Mode::On || (mode_ == Mode::Auto && touchSeen_); }

  // Switching layout lets go of whatever the old one held.
  void setLayout(Layout l, Input& input);
  Layout layout() const { return layout_; }

  // Pointers in screen pixels from the top-left. True when the controls took the pointer.
  bool pointerDown(int64_t pointer, glm::vec2 p, glm::vec2 screen, Input& input);
  bool pointerMove(int64_t pointer, glm::vec2 p, glm::vec2 screen, Input& input);
  bool pointerUp(int64_t pointer, Input& input);
  void releaseAll(Input& input);

  void draw(ImDrawList& dl, ImFont* font, glm::vec2 screen) const;

 private:
  enum class Part { Pad, SteerLeft, SteerRight, Brake, Throttle };
  struct Active {
    int64_t id;
    Part part;
    glm::vec2 pos;
  };
  void refreshKeys(glm::vec2 screen, Input& input);
  bool holds(Part part) const;

  Mode mode_ = Mode::Auto;
  Layout layout_ = Layout::Walking;
  bool touchSeen_ = false;
  std::vector<Active> active_;
  glm::vec2 lastScreen_{1920.0f, 1080.0f};
  glm::vec4 insets_{0.0f};
};

}  // namespace hc
