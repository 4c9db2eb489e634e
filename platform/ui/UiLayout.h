#pragma once
// The user interface of one frame as the player sees it: every element of the shown canvases, laid out on
// the screen, in the order it is drawn (canvases by sort order, then each canvas's tree in hierarchy order;
// later elements lie on top). The window draws this list and hit-tests taps and clicks against it; it needs
// no GL, so tests check layout and hit testing headless.
#include <algorithm>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace hc {

class Component;
class Button;
class Slider;
class Canvas;

struct UiElement {
  enum class Kind { Image, Text, Button, Slider };
  Kind kind = Kind::Image;
  ScreenRect rect;              // pixels from the top-left corner
  Handle<Component> component;  // the Image, Text, Button or Slider
  Handle<Button> button;        // the button this element belongs to (itself or an ancestor), if any
  Handle<Slider> slider;        // likewise for sliders
  float scale = 1.0f;           // screen height / reference height: text sizes and borders follow it
  bool blocksPointer = false;   // images, buttons and sliders catch taps; text lets them through
};

// The canvases of one scene that have woken, in the order they woke: laying out the screen every frame
// then never walks the whole scene (a city holds thousands of objects and a handful of canvases).
class CanvasIndex : public SceneSystem {
 public:
  static CanvasIndex& of(Scene& scene);
  void add(Canvas& c);
  // The canvases still alive (destroyed ones are dropped here).
  const std::vector<Handle<Canvas>>& canvases();

 private:
  std::vector<Handle<Canvas>> canvases_;
};

class UiLayout {
 public:
  // Lays out every shown canvas of the scene on a screen of that size.
  void build(Scene& scene, glm::vec2 screen);
  const std::vector<UiElement>& elements() const { return elements_; }
  glm::vec2 screen() const { return screen_; }

  // What a tap at that point (pixels from the top-left) lands on: the topmost element that catches taps.
  // Null when the tap reaches the world.
  const UiElement* hit(glm::vec2 point) const;
  // The button a tap there would press, or null (a panel in front, or nothing there).
  Button* buttonAt(glm::vec2 point) const;
  Slider* sliderAt(glm::vec2 point) const;
  // Whether a menu covers the whole screen: a plain panel at least half opaque with buttons over it (a pause
  // menu, a result screen). The world behind it need not be drawn again while it stands.
  bool coversScreen() const;

  // Whether a player reads or touches the element on its own: a button or slider as a whole (what is drawn
  // inside it belongs to it), a text with something to read, an image that can be seen.
  static bool readOrTouched(const UiElement& e);
  // A full-screen picture: a shade behind a panel, which hides and catches all that lies under it.
  bool coversScreen(const UiElement& e) const;
  // The first element a player can see: those before the last full-screen cover are hidden behind it.
  size_t firstSeen() const;
  // Where a label that wants `want` can go without lying over a seen title, text, panel or button: the
  // place itself, else the nearest free one below or above it; none when the screen has no room.
  std::optional<ScreenRect> clearPlace(const ScreenRect& want) const;
  // The line of text a label (an onGui label's rectangle, its text at `pixels` high) takes up on a screen
  // `screenW` wide: its text wraps at the screen's edge.
  static ScreenRect labelLine(const ScreenRect& label, float pixels, float screenW) {
    return {label.x, label.y, std::max(0.0f, std::min(label.w, screenW - label.x)), pixels * 1.3f};
  }

 private:
  void addTree(Object& o, glm::vec2 screen, float scale, Handle<Button> button, Handle<Slider> slider);
  std::vector<UiElement> elements_;
  std::vector<Canvas*> canvases_;  // reused between frames
  glm::vec2 screen_{0.0f};
};

}  // namespace hc
