#pragma once
// The user interface as the game's components see it: canvases that are shown and hidden, text, images
// and panels, buttons with an interactable flag and the operations bound to them in content, and sliders.
// Drawing belongs to the window's renderer; all of this runs headless too.
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

// A screen-space canvas. It is shown while its object is active in the hierarchy and the component is
// enabled; "hiding a canvas" switches the component off.
class Canvas : public Component {
 public:
  int sortOrder = 0;
  void awake() override;  // joins its scene's CanvasIndex
  bool shown() const { return isActiveAndEnabled(); }
  void setShown(bool on) { setEnabled(on); }
  static void describe(TypeBuilder<Canvas>& t);
};

class Text : public Component {
 public:
  std::string text;
  int fontSize = 32;
  glm::vec4 color{1, 1, 1, 1};
  int alignment = 1;      // 0 left, 1 centre, 2 right
  std::string touchText;  // shown instead of `text` when the game is played by touch (a hint about keys)
  // What the player sees: `touchText` on a touch-first screen when there is one, else `text`.
  const std::string& shownText() const;
  static void describe(TypeBuilder<Text>& t);
};

class Image : public Component {
 public:
  glm::vec4 color{1, 1, 1, 1};
  std::string sprite;  // a named procedural sprite ("crosshair", "pad", ...); empty: a plain panel
  float fillAmount = 1.0f;
  static void describe(TypeBuilder<Image>& t);
};

// What a button runs when pressed: an operation on an object, with an optional integer.
struct ButtonBinding {
  ObjectHandle target;
  std::string op;  // "Op" or "Component.Op"
  bool hasArg = false;
  int arg = 0;
};

class Button;

// Hears every button press, before and after its bindings run (the audio module plays the click through
// it, as ui does not depend on audio). An engine service; none: presses are silent.
class ButtonPressListener {
 public:
  virtual ~ButtonPressListener() = default;
  virtual void pressing(const Button& b) = 0;
  // After the bindings ran; null when they destroyed the button (a scene load).
  virtual void pressed(const Button* b) = 0;
};

class Button : public Component {
 public:
  bool interactable = true;
  // Whether a press clicks when its operations play no sound of their own (off for a button whose
  // operation must stay silent, such as quitting at once).
  bool playsClick = true;
  std::vector<ButtonBinding> onClick;

  // Runs the bindings in order, as a tap does. Returns what was wrong, or an empty text.
  std::string click();
  // The canvas the button sits on, or null.
  Canvas* canvas() const;
  // Whether a player could tap it now: active in the hierarchy, on a shown canvas, interactable.
  bool pressable(std::string* why = nullptr) const;
  static void describe(TypeBuilder<Button>& t);
};

class Slider : public Component {
 public:
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool interactable = true;
  glm::vec4 fillColor{0.235f, 0.627f, 1.0f, 1.0f};
  // Without a handle the slider is a bar that shows a value (a health bar), in its fill colour.
  bool handle = true;
  void setValue(float v);
  static void describe(TypeBuilder<Slider>& t);
};

// Runs one binding: finds the operation on the target (a "Component.Op" name picks the component type)
// and calls it. Returns what was wrong, or an empty text.
std::string runBinding(Object& target, std::string_view op, const Value& arg);

template <>
struct FieldCodec<ButtonBinding> {
  static std::string typeName() { return "binding"; }
  static std::string fromJson(ButtonBinding& f, const nlohmann::json& j, RefResolver& r);
  static std::string fromText(ButtonBinding& f, std::string_view s, RefResolver& r);
  static std::string toText(const ButtonBinding& f, const RefResolver& r);
};

}  // namespace hc
