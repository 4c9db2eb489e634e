#pragma once
// A bounded number with value-style arithmetic: the follow camera's distance, height and pans.
//
// The constructors store what they are given, unclamped. `Min` stores its value as it is; `Max` never ends
// below `min`; `Current` is clamped to [min, max] on every assignment. `a + v` and `a - v` give a copy of `a`
// whose current value is moved by v (clamped to a's bounds); `a` itself is left as it was.
//
// LimitedInt (LimitedInt.h) is the same over 32-bit integers.
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Registry.h"

namespace hc {

template <class T>
class Limited {
 public:
  static constexpr T kLowest = std::numeric_limits<T>::lowest();
  static constexpr T kHighest = std::numeric_limits<T>::max();

  Limited() = default;
  explicit Limited(T start) : current(start) {}
  Limited(T start, T lo, T hi) : min(lo), max(hi), current(start) {}

  T Min() const { return min; }
  void Min(T v) { min = v; }
  T Max() const { return max; }
  void Max(T v) { max = clamp(v, min, kHighest); }
  T Current() const { return current; }
  void Current(T v) { current = clamp(v, min, max); }

  Limited operator+(T v) const {
    Limited out(*this);
    out.Current(static_cast<T>(current + v));
    return out;
  }
  Limited operator-(T v) const {
    Limited out(*this);
    out.Current(static_cast<T>(current - v));
    return out;
  }
  bool operator==(const Limited&) const = default;

  // Saved with the scene.
  T min = kLowest;
  T max = kHighest;
  T current{};

 private:
  // Below the lower bound gives the lower bound, otherwise above the upper gives the upper.
  static T clamp(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }
};

using LimitedFloat = Limited<float>;

// In content: {"current": 3, "min": 1, "max": 10}, each key optional (a missing bound is unbounded). As
// console text: "CURRENT MIN MAX".
template <class T>
struct FieldCodec<Limited<T>> {
  static std::string typeName() { return std::is_integral_v<T> ? "limited int" : "limited float"; }
  static std::string fromJson(Limited<T>& f, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_object()) return "expected {\"current\", \"min\", \"max\"}, got " + codec::jsonKind(j);
    Limited<T> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
      T* slot = it.key() == "current" ? &out.current
                : it.key() == "min"   ? &out.min
                : it.key() == "max"   ? &out.max
                                      : nullptr;
      if (!slot) return "unknown key \"" + it.key() + "\"";
      if (std::string e = FieldCodec<T>::fromJson(*slot, it.value(), r); !e.empty()) return it.key() + ": " + e;
    }
    f = out;
    return {};
  }
  static std::string fromText(Limited<T>& f, std::string_view s, RefResolver& r) {
    auto w = codec::splitWords(s);
    if (w.size() != 3) return "expected CURRENT MIN MAX";
    Limited<T> out;
    T* slots[] = {&out.current, &out.min, &out.max};
    for (size_t i = 0; i < 3; ++i)
      if (std::string e = FieldCodec<T>::fromText(*slots[i], w[i], r); !e.empty()) return e;
    f = out;
    return {};
  }
  static std::string toText(const Limited<T>& f, const RefResolver& r) {
    return FieldCodec<T>::toText(f.current, r) + " " + FieldCodec<T>::toText(f.min, r) + " " +
           FieldCodec<T>::toText(f.max, r);
  }
};

}  // namespace hc
