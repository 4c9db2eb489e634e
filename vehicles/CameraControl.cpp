/*
 * Turns a binding into one frame's change and converts bindings from JSON and to and from one-word
 * text. Both readers fill a default-made copy and assign it only at the end, so input that is
 * refused leaves the caller's binding as it was. They return an empty string for success and the
 * error text otherwise. Key names and enum numbers go through shared helpers, so both forms accept
 * the same values.
 */
#include "vehicles/CameraControl.h"

namespace hc {

namespace {

constexpr float kScrollFactor = -100.0f;
constexpr float kPointerFactor = 100.0f;

// Null means that the binding has no pointer axis, and Value then goes straight to the key.
const char* axisName(MouseCodeEnum m) {
  switch (m) {
    case MouseCodeEnum::ScrollWheel:
      return "Mouse ScrollWheel";
    case MouseCodeEnum::X:
      return "Mouse X";
    case MouseCodeEnum::Y:
      return "Mouse Y";
    default:
      return nullptr;
  }
}

// An empty name, "none" and "None" all clear the key and count as success. An unknown name is an
// error and leaves `out` untouched.
std::string readKey(std::optional<Key>& out, std::string_view name) {
  if (name.empty() || name == "none" || name == "None") return out = std::nullopt, std::string();
  auto k = keyFromName(name);
  if (!k) return "unknown key \"" + std::string(name) + "\"";
  out = *k;
  return {};
}

// `last` is the highest enumerator. The check relies on the enumerators running from 0 without
// gaps: with a last of 4, 4 is taken and 5 or -1 is refused before the cast.
template <class E>
std::string readEnum(E& out, int v, int last, const char* what) {
  if (v < 0 || v > last) return std::string(what) + " out of range: " + std::to_string(v);
  out = static_cast<E>(v);
  return {};
}

}  // namespace

float CameraControl::Value(const Input& input, float dt) const {
  if (const char* axis = axisName(mouseCode)) {
    float f = mouseCode == MouseCodeEnum::ScrollWheel ? kScrollFactor : kPointerFactor;
    // Scroll wheel axis 0.1, step 2 and dt 0.02 give 0.02 x (0.1 x 2 x -100) = -0.4; the same
    // reading on X gives +0.4.
    float v = dt * (input.axis(axis) * stepSize * f);
    if (v != 0.0f) return v;
  }
  return IsPressed(input) ? stepSize * dt : 0.0f;
}

std::string FieldCodec<CameraControl>::fromJson(CameraControl& f, const nlohmann::json& j, RefResolver& r) {
  if (!j.is_object()) return "expected a camera control object, got " + codec::jsonKind(j);
  CameraControl out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    std::string e;
    int n = 0;
    if (key == "target") {
      e = FieldCodec<int>::fromJson(n, v, r);
      // The range is checked only if the number parsed, so that a parse error is not replaced.
      if (e.empty()) e = readEnum(out.target, n, static_cast<int>(TargetEnum::Pivot), "target");
    } else if (key == "mouseCode") {
      e = FieldCodec<int>::fromJson(n, v, r);
      if (e.empty()) e = readEnum(out.mouseCode, n, static_cast<int>(MouseCodeEnum::Y), "mouseCode");
    } else if (key == "stepSize") {
      e = FieldCodec<float>::fromJson(out.stepSize, v, r);
    } else if (key == "keyCode") {
      // The copy starts with no key, so null needs no work.
      if (v.is_null()) continue;
      if (!v.is_string()) return "keyCode: expected a key name, got " + codec::jsonKind(v);
      e = readKey(out.keyCode, v.get<std::string>());
    } else {
      return "unknown key \"" + key + "\"";
    }
    if (!e.empty()) return key + ": " + e;
  }
  f = out;
  return {};
}

std::string FieldCodec<CameraControl>::fromText(CameraControl& f, std::string_view s, RefResolver&) {
  std::string_view parts[4];
  size_t n = 0;
  // Each pass cuts off the text before the next comma, and a part with no comma after it ends the
  // loop: "1,2,1,none" gives "1", "2", "1" and "none".
  while (n < 4) {
    size_t comma = s.find(',');
    parts[n++] = s.substr(0, comma);
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  if (n != 4 || s.find(',') != std::string_view::npos) return "expected TARGET,STEP,MOUSE,KEY";
  CameraControl out;
  int t = 0, m = 0;
  if (!parseInt(parts[0], t)) return "expected a target number, got " + std::string(parts[0]);
  if (std::string e = readEnum(out.target, t, static_cast<int>(TargetEnum::Pivot), "target"); !e.empty()) return e;
  if (!parseReal(parts[1], out.stepSize)) return "expected a step size, got " + std::string(parts[1]);
  if (!parseInt(parts[2], m)) return "expected a mouse code, got " + std::string(parts[2]);
  if (std::string e = readEnum(out.mouseCode, m, static_cast<int>(MouseCodeEnum::Y), "mouseCode"); !e.empty()) return e;
  if (std::string e = readKey(out.keyCode, parts[3]); !e.empty()) return e;
  f = out;
  return {};
}

// The parts stand in the order fromText reads them, and "none" is a name readKey accepts for no
// key.
std::string FieldCodec<CameraControl>::toText(const CameraControl& f, const RefResolver&) {
  return std::to_string(static_cast<int>(f.target)) + "," + realText(f.stepSize) + "," +
         std::to_string(static_cast<int>(f.mouseCode)) + "," +
         (f.keyCode ? std::string(keyName(*f.keyCode)) : std::string("none"));
}

}  // namespace hc
