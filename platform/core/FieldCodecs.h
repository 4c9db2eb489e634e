/*
 * Converts component and static fields between their C++ values and the JSON and console-text
 * forms, with one FieldCodec specialisation per kind of type. The readers return an empty string
 * on success and otherwise the message to report, so callers test the result with empty(). Vectors
 * share VecCodec, while enums and lists hand their values to the codec of int or of the item type
 * and pass its message on. Only references use the RefResolver themselves, to get from a path to
 * an object and back.
 */
#pragma once
// How each C++ field type reads from content (JSON), and reads and writes as console text.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Value.h"

namespace hc {

class RefResolver;
struct ComponentType;
// A declaration is enough here, as typeOf is called only from the templates below.
template <class T>
const ComponentType& typeOf();

namespace codec {
// Non-template helpers so this header need not see Object.
ObjectHandle objectHandle(Object* o);
Object* objectOf(const ObjectHandle& h);
// A result without a table means that the object has no such component.
Handle<Component> componentOn(Object* o, const ComponentType& type);
Object* ownerOf(const Handle<Component>& h);
std::string typeNameOf(const ComponentType& type);
std::string jsonKind(const nlohmann::json& j);
std::vector<std::string> splitWords(std::string_view s);
std::string refText(Object* o, const RefResolver& r);
// Callers treat null as failure and return the error text as their own result, so it must not be
// empty then: an empty message would read as success.
Object* resolve(RefResolver& r, std::string_view text, std::string& error);
// A JSON number as a float; false when it is beyond the float range (it would read as infinite).
inline bool jsonFloat(const nlohmann::json& j, float& out) {
  double d = j.get<double>();
  // The limits are the largest finite float, so 1e39 is refused. The test comes before the cast,
  // which is undefined for a double outside the float range, and its negated form makes NaN fail
  // as well.
  if (!(d >= -3.4028234663852886e38 && d <= 3.4028234663852886e38)) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace codec

template <>
struct FieldCodec<bool> {
  static std::string typeName() { return "bool"; }
  static std::string fromJson(bool& f, const nlohmann::json& j, RefResolver&) {
    // Nothing is converted: 1 and the string "true" are both refused.
    if (!j.is_boolean()) return "expected a bool, got " + codec::jsonKind(j);
    f = j.get<bool>();
    return {};
  }
  static std::string fromText(bool& f, std::string_view s, RefResolver&) {
    return parseBool(s, f) ? std::string() : "expected true or false, got " + std::string(s);
  }
  static std::string toText(const bool& f, const RefResolver&) { return f ? "true" : "false"; }
};

template <>
struct FieldCodec<int> {
  static std::string typeName() { return "int"; }
  static std::string fromJson(int& f, const nlohmann::json& j, RefResolver&) {
    // A number written as 5.0 is refused too, since the JSON library stores it as floating point.
    if (!j.is_number_integer()) return "expected an integer, got " + codec::jsonKind(j);
    auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return "integer out of range";
    f = static_cast<int>(v);
    return {};
  }
  static std::string fromText(int& f, std::string_view s, RefResolver&) {
    return parseInt(s, f) ? std::string() : "expected an integer, got " + std::string(s);
  }
  static std::string toText(const int& f, const RefResolver&) { return std::to_string(f); }
};

template <>
struct FieldCodec<float> {
  static std::string typeName() { return "float"; }
  static std::string fromJson(float& f, const nlohmann::json& j, RefResolver&) {
    // Integers pass this test, so content may write 2 for 2.0.
    if (!j.is_number()) return "expected a number, got " + codec::jsonKind(j);
    if (!codec::jsonFloat(j, f)) return "the number " + j.dump() + " is beyond the float range";
    return {};
  }
  static std::string fromText(float& f, std::string_view s, RefResolver&) {
    return parseReal(s, f) ? std::string() : "expected a number, got " + std::string(s);
  }
  static std::string toText(const float& f, const RefResolver&) { return realText(f); }
};

template <>
struct FieldCodec<std::string> {
  static std::string typeName() { return "text"; }
  static std::string fromJson(std::string& f, const nlohmann::json& j, RefResolver&) {
    if (!j.is_string()) return "expected a text, got " + codec::jsonKind(j);
    f = j.get<std::string>();
    return {};
  }
  static std::string fromText(std::string& f, std::string_view s, RefResolver&) {
    // Two quote characters stand for the empty text, matching what toText prints, so an empty
    // value stays visible on the console and can be typed back. Other text is taken as it is,
    // quotes included.
    f = s == "\"\"" ? std::string() : std::string(s);
    return {};
  }
  static std::string toText(const std::string& f, const RefResolver&) { return f.empty() ? "\"\"" : f; }
};

// N must be the number of components of V, because both readers and the writer index the vector
// from 0 to N - 1.
template <int N>
struct VecCodec {
  template <class V>
  static std::string fromJson(V& f, const nlohmann::json& j) {
    // The length must match exactly: [1, 2] is refused for a vector of three rather than padded.
    // This check also keeps j[i] below within the array.
    if (!j.is_array() || j.size() != N) return "expected " + std::to_string(N) + " numbers, got " + codec::jsonKind(j);
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number())
        return "expected " + std::to_string(N) + " numbers, got " + codec::jsonKind(j[i]) + " in it";
      float x;
      if (!codec::jsonFloat(j[i], x)) return "the number " + j[i].dump() + " is beyond the float range";
      f[i] = x;
    }
    return {};
  }
  template <class V>
  static std::string fromText(V& f, std::string_view s) {
    auto w = codec::splitWords(s);
    // Parsed into a temporary, so that "1 2 x" leaves the field as it was instead of changing its
    // first two numbers.
    V v{};
    if (w.size() != N) return "expected " + std::to_string(N) + " numbers, got " + std::string(s);
    for (int i = 0; i < N; ++i)
      if (!parseReal(w[i], v[i])) return "expected a number, got " + w[i];
    f = v;
    return {};
  }
  template <class V>
  static std::string toText(const V& f) {
    std::string s;
    // The separator goes before every number but the first, which gives the space-separated form
    // that fromText takes.
    for (int i = 0; i < N; ++i) s += (i ? " " : "") + realText(f[i]);
    return s;
  }
};

template <>
struct FieldCodec<glm::vec2> {
  static std::string typeName() { return "vector2"; }
  static std::string fromJson(glm::vec2& f, const nlohmann::json& j, RefResolver&) {
    return VecCodec<2>::fromJson(f, j);
  }
  static std::string fromText(glm::vec2& f, std::string_view s, RefResolver&) { return VecCodec<2>::fromText(f, s); }
  static std::string toText(const glm::vec2& f, const RefResolver&) { return VecCodec<2>::toText(f); }
};
template <>
struct FieldCodec<glm::vec3> {
  static std::string typeName() { return "vector"; }
  static std::string fromJson(glm::vec3& f, const nlohmann::json& j, RefResolver&) {
    return VecCodec<3>::fromJson(f, j);
  }
  static std::string fromText(glm::vec3& f, std::string_view s, RefResolver&) { return VecCodec<3>::fromText(f, s); }
  static std::string toText(const glm::vec3& f, const RefResolver&) { return VecCodec<3>::toText(f); }
};
template <>
struct FieldCodec<glm::vec4> {
  static std::string typeName() { return "colour"; }
  static std::string fromJson(glm::vec4& f, const nlohmann::json& j, RefResolver&) {
    // Three numbers are a colour with full alpha: [1, 0, 0] becomes (1, 0, 0, 1). Console text has
    // no such short form and needs all four.
    if (j.is_array() && j.size() == 3) {
      glm::vec3 rgb;
      auto e = VecCodec<3>::fromJson(rgb, j);
      if (e.empty()) f = glm::vec4(rgb, 1.0f);
      return e;
    }
    // Other lengths end up here too, so a list of two reports that 4 numbers were expected.
    return VecCodec<4>::fromJson(f, j);
  }
  static std::string fromText(glm::vec4& f, std::string_view s, RefResolver&) { return VecCodec<4>::fromText(f, s); }
  static std::string toText(const glm::vec4& f, const RefResolver&) { return VecCodec<4>::toText(f); }
};

// Enums read and print as their integer value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string typeName() { return "int"; }
  static std::string fromJson(E& f, const nlohmann::json& j, RefResolver& r) {
    // Read through a plain int, which brings the integer and range checks with it; the enum is
    // assigned only if they pass. Enumerator names are not accepted.
    int v = 0;
    auto e = FieldCodec<int>::fromJson(v, j, r);
    if (e.empty()) f = static_cast<E>(v);
    return e;
  }
  static std::string fromText(E& f, std::string_view s, RefResolver& r) {
    int v = 0;
    auto e = FieldCodec<int>::fromText(v, s, r);
    if (e.empty()) f = static_cast<E>(v);
    return e;
  }
  static std::string toText(const E& f, const RefResolver&) { return std::to_string(static_cast<int>(f)); }
};

// A reference to a scene object, written as its path ("HUD/CashText") or null.
template <>
struct FieldCodec<ObjectHandle> {
  static std::string typeName() { return "object"; }
  static std::string fromJson(ObjectHandle& f, const nlohmann::json& j, RefResolver& r) {
    // Null is a valid value that clears the reference; the comma expression then returns the empty
    // string for success.
    if (j.is_null()) return f = {}, std::string();
    if (!j.is_string()) return "expected an object path, got " + codec::jsonKind(j);
    // Sharing the text reader means that the string "none" clears a reference in JSON as well.
    return fromText(f, j.get<std::string>(), r);
  }
  static std::string fromText(ObjectHandle& f, std::string_view s, RefResolver& r) {
    if (s == "none") return f = {}, std::string();
    std::string err;
    Object* o = codec::resolve(r, s, err);
    // The field keeps its old reference when the path cannot be resolved.
    if (!o) return err;
    f = codec::objectHandle(o);
    return {};
  }
  static std::string toText(const ObjectHandle& f, const RefResolver& r) {
    return codec::refText(codec::objectOf(f), r);
  }
};

// A reference to a component, written as the path of the object that carries it.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<!std::is_same_v<T, Object>>> {
  // Handle<Object> is kept out of this specialisation, as object references have their own codec
  // above. The name given is that of the component type itself.
  static std::string typeName() { return codec::typeNameOf(typeOf<T>()); }
  static std::string fromJson(Handle<T>& f, const nlohmann::json& j, RefResolver& r) {
    if (j.is_null()) return f = {}, std::string();
    if (!j.is_string()) return "expected an object path, got " + codec::jsonKind(j);
    return fromText(f, j.get<std::string>(), r);
  }
  static std::string fromText(Handle<T>& f, std::string_view s, RefResolver& r) {
    if (s == "none") return f = {}, std::string();
    std::string err;
    Object* o = codec::resolve(r, s, err);
    if (!o) return err;
    // The path leads only to an object; the component is then looked up on it by the field's type.
    // An object that exists but lacks the component gets its own message, apart from that of a
    // path that fails to resolve.
    Handle<Component> c = codec::componentOn(o, typeOf<T>());
    if (!c.table()) return "\"" + std::string(s) + "\" has no " + codec::typeNameOf(typeOf<T>());
    // The typed handle is rebuilt from the same table and id, so it refers to the component just
    // found.
    f = Handle<T>(c.table(), c.id());
    return {};
  }
  static std::string toText(const Handle<T>& f, const RefResolver& r) {
    // Only the carrying object's path is written, because reading finds the component again from
    // the field's type.
    return codec::refText(codec::ownerOf(Handle<Component>(f.table(), f.id())), r);
  }
};

// A list: a JSON array; as text, its length followed by its items.
template <class E>
struct FieldCodec<std::vector<E>> {
  static std::string typeName() { return "list of " + FieldCodec<E>::typeName(); }
  static std::string fromJson(std::vector<E>& f, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_array()) return "expected a list, got " + codec::jsonKind(j);
    // Items are read into a separate list that replaces the field once all have passed, so one bad
    // item leaves the old list whole.
    std::vector<E> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto e = FieldCodec<E>::fromJson(out[i], j[i], r);
      // The index counts from 0, and nested lists add one prefix per level, as in "item 1: item 0:
      // expected a number, ...".
      if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
    }
    f = std::move(out);
    return {};
  }
  static std::string fromText(std::vector<E>& f, std::string_view s, RefResolver& r) {
    auto w = codec::splitWords(s);
    int n = 0;
    // The count must agree with the words that follow: "2 5 7" is a list of two, "3 5 7" is
    // refused and "0" is the empty list. Negative counts are ruled out before the cast to an
    // unsigned size.
    if (w.empty() || !parseInt(w[0], n) || n < 0 || static_cast<size_t>(n) + 1 != w.size())
      return "expected a count followed by that many items";
    std::vector<E> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // Word 0 is the count, so item i is word i + 1, and each item is read from a single word.
      auto e = FieldCodec<E>::fromText(out[static_cast<size_t>(i)], w[static_cast<size_t>(i) + 1], r);
      if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
    }
    f = std::move(out);
    return {};
  }
  static std::string toText(const std::vector<E>& f, const RefResolver& r) {
    // The length comes first because fromText checks it: a list of 5 and 7 gives "2 5 7", an empty
    // one "0".
    std::string s = std::to_string(f.size());
    for (const E& e : f) s += " " + FieldCodec<E>::toText(e, r);
    return s;
  }
};

}  // namespace hc
