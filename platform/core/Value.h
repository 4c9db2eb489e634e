#pragma once
// The one argument a named message, a scheduled operation or a button binding may carry, and the text
// forms the console and the log use for values.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace hc {

using Value = std::variant<std::monostate, bool, int, float, std::string, glm::vec3>;

enum class ValueKind { None, Bool, Int, Float, Text, Vec3 };

inline ValueKind kindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* kindName(ValueKind k);

// Shortest text that reads back to the same float: 300, 0.5, 12.72.
std::string realText(float v);
// The console's form of a 3-vector: three reals separated by spaces.
std::string vec3Text(const glm::vec3& v);
// The log's form of a 3-vector: "(1.0, 2.0, 3.0)", one decimal, as the game's log lines print vectors.
std::string vec3LogText(const glm::vec3& v);
// Console form of any value.
std::string valueText(const Value& v);

// Parsing of console words; false when the text is not of that type.
bool parseInt(std::string_view s, int& out);
bool parseReal(std::string_view s, float& out);
bool parseBool(std::string_view s, bool& out);

// Converts a value to the kind an operation takes (int and float convert to each other); false when the
// value cannot serve.
bool coerce(const Value& in, ValueKind want, Value& out);

}  // namespace hc
