#pragma once
// One input binding of the follow camera: a key and/or a pointer axis that changes one camera value.
//
// Value(): with a pointer axis, v = dt x (axis x stepSize x f), f = -100 for the scroll wheel and 100 for the
// mouse's X and Y; a v other than 0 is the answer. Otherwise the key gives stepSize x dt while held, else 0.
// So a binding with both uses the key only in frames where the axis gives nothing.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Input.h"
#include "platform/core/Registry.h"

namespace hc {

// What a binding changes.
enum class TargetEnum { Height = 0, Distance = 1, PanX = 2, PanY = 3, Pivot = 4 };
// The pointer axis a binding reads.
enum class MouseCodeEnum { None = 0, ScrollWheel = 1, X = 2, Y = 3 };

class CameraControl {
 public:
  CameraControl() = default;
  CameraControl(TargetEnum t, Key key, float step) : target(t), stepSize(step), keyCode(key) {}
  CameraControl(TargetEnum t, MouseCodeEnum mouse, float step) : target(t), stepSize(step), mouseCode(mouse) {}
  CameraControl(TargetEnum t, Key key, MouseCodeEnum mouse, float step)
      : target(t), stepSize(step), mouseCode(mouse), keyCode(key) {}

  TargetEnum Target() const { return target; }
  void Target(TargetEnum t) { target = t; }
  float StepSize() const { return stepSize; }
  void StepSize(float s) { stepSize = s; }
  MouseCodeEnum MouseCode() const { return mouseCode; }
  void MouseCode(MouseCodeEnum m) { mouseCode = m; }
  std::optional<Key> KeyCode() const { return keyCode; }
  void KeyCode(std::optional<Key> k) { keyCode = k; }

  // True while the key is held.
  bool IsPressed(const Input& input) const { return keyCode && input.key(*keyCode); }
  // This frame's change, `dt` being the frame's duration in seconds.
  float Value(const Input& input, float dt) const;

  bool operator==(const CameraControl&) const = default;

  // Saved with the scene.
  TargetEnum target = TargetEnum::Distance;
  float stepSize = 1.0f;
  MouseCodeEnum mouseCode = MouseCodeEnum::None;
  std::optional<Key> keyCode;  // none: no key
};

// In content: {"target": 1, "stepSize": 2, "mouseCode": 1, "keyCode": "Left"}, each key optional
// ("keyCode" null or missing: no key). As console text, one word: "TARGET,STEP,MOUSE,KEY" ("1,2,1,none").
template <>
struct FieldCodec<CameraControl> {
  static std::string typeName() { return "camera control"; }
  static std::string fromJson(CameraControl& f, const nlohmann::json& j, RefResolver& r);
  static std::string fromText(CameraControl& f, std::string_view s, RefResolver& r);
  static std::string toText(const CameraControl& f, const RefResolver& r);
};

}  // namespace hc
