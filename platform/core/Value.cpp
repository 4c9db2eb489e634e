/*
 * Formats values as text, parses console words into numbers and booleans, and converts values
 * between kinds. The functions share no state, and the parsers and coerce report failure through
 * their return value. valueText and coerce switch on kindOf, which casts the variant's index, so
 * the enumerators of ValueKind must stay in the same order as the variant's alternatives.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace hc {

const char* kindName(ValueKind k) {
  switch (k) {
    case ValueKind::None:
      return "none";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::Text:
      return "text";
    case ValueKind::Vec3:
      return "vector";
  }
  return "?";
}

std::string realText(float v) {
  if (v == 0.0f) return "0";  // also folds -0 into 0
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the string is cut at res.ptr.
  return std::string(buf, res.ptr);
}

std::string vec3Text(const glm::vec3& v) { return realText(v.x) + " " + realText(v.y) + " " + realText(v.z); }

std::string vec3LogText(const glm::vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buf;
}

std::string valueText(const Value& v) {
  switch (kindOf(v)) {
    case ValueKind::None:
      return "none";
    case ValueKind::Bool:
      return std::get<bool>(v) ? "true" : "false";
    case ValueKind::Int:
      return std::to_string(std::get<int>(v));
    case ValueKind::Float:
      return realText(std::get<float>(v));
    case ValueKind::Text: {
      const auto& s = std::get<std::string>(v);
      // Empty text prints as a pair of quotes so that it stays visible in the output.
      return s.empty() ? "\"\"" : s;
    }
    case ValueKind::Vec3:
      return vec3Text(std::get<glm::vec3>(v));
  }
  return "";
}

bool parseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  // from_chars rejects a leading plus, so it is stepped over here. Requiring res.ptr to reach the
  // end makes "12x" fail, though out already holds 12 by then.
  if (*b == '+') ++b;
  auto res = std::from_chars(b, s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

bool parseReal(std::string_view s, float& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  if (*b == '+') ++b;
  auto res = std::from_chars(b, s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

bool parseBool(std::string_view s, bool& out) {
  if (s == "true" || s == "1") return out = true, true;
  if (s == "false" || s == "0") return out = false, true;
  return false;
}

bool coerce(const Value& in, ValueKind want, Value& out) {
  ValueKind have = kindOf(in);
  if (have == want) return out = in, true;
  if (want == ValueKind::Float && have == ValueKind::Int) return out = static_cast<float>(std::get<int>(in)), true;
  if (want == ValueKind::Int && have == ValueKind::Float) {
    float f = std::get<float>(in);
    // 3.0 becomes 3, but 2.5 is refused rather than rounded, and a refusal leaves out untouched.
    if (f != std::floor(f)) return false;
    return out = static_cast<int>(f), true;
  }
  return false;
}

}  // namespace hc
