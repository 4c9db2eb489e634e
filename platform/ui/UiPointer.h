#pragma once
// Taps and clicks on the laid-out user interface: a pointer (the mouse or one finger) that goes down on a
// button presses it, and releasing it over the same button clicks it, through the same path as the
// console's `press` (the button must still be pressable). A pointer that goes down on a slider drags it.
// A pointer that lands on any element that catches taps is the interface's: the world never sees it.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Handle.h"

namespace hc {

class UiLayout;
class Button;
class Slider;

class UiPointer {
 public:
  // Points are pixels from the top-left corner of the screen the layout was built for.
  // True when the pointer landed on the interface.
  bool down(int64_t pointer, glm::vec2 p, const UiLayout& layout);
  // True while the pointer belongs to the interface.
  bool move(int64_t pointer, glm::vec2 p, const UiLayout& layout);
  bool up(int64_t pointer, glm::vec2 p, const UiLayout& layout);
  bool owns(int64_t pointer) const;

  // The button held down by some pointer, for drawing it pressed.
  Button* pressedButton() const;

 private:
  struct Active {
    int64_t id;
    Handle<Button> button;
    Handle<Slider> slider;
  };
  void drag(const Active& a, glm::vec2 p, const UiLayout& layout);
  std::vector<Active> active_;
};

}  // namespace hc
