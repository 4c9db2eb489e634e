#pragma once
// The component registry: each component type describes, once, its designer-set fields and its public
// operations. That one description serves the content loader, button bindings, named messages, operations
// scheduled by name, animation events and the console.
//
//   void MenuController::describe(TypeBuilder<MenuController>& t) {
//     t.field("settingMenu", &MenuController::settingMenu);
//     t.op("PlayGame", &MenuController::PlayGame);
//   }
//   registry.add<MenuController>("MenuController");
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Value.h"

namespace hc {

class Component;
class Object;
struct ComponentType;

// Turns reference texts into objects: paths inside a content file for the loader, the console's way of
// naming objects for the console. Returns null and fills `error` when the text names nothing.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual Object* resolve(std::string_view ref, std::string& error) = 0;
  // The text that names `o` for this reader (its path).
  virtual std::string nameOf(const Object& o) const;
};

// The engine hooks a type overrides; only components with a hook are put on that hook's list, and contacts
// are delivered only to components that take them.
enum Hook : unsigned {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookGui = 1u << 3,
  kHookTriggerEnter = 1u << 4,
  kHookTriggerStay = 1u << 5,
  kHookTriggerExit = 1u << 6,
  kHookCollisionEnter = 1u << 7,
};

struct FieldDesc {
  std::string name;
  std::string typeName;  // for messages: "float", "object", "list of object", ...
  // Each returns an empty text on success, or what was wrong.
  std::function<std::string(Component&, const nlohmann::json&, RefResolver&)> fromJson;
  std::function<std::string(Component&, std::string_view, RefResolver&)> fromText;
  std::function<std::string(const Component&, const RefResolver&)> toText;
  // Copies the value between two components of the type (template copies).
  std::function<void(const Component& from, Component& to)> copy;
};

struct OpDesc {
  std::string name;
  ValueKind arg = ValueKind::None;
  std::function<void(Component&, const Value&)> call;
};

struct ComponentType {
  std::string name;
  const ComponentType* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract bases
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  unsigned hooks = 0;
  bool allowMultiple = true;

  const FieldDesc* field(std::string_view n) const;  // own or inherited
  const OpDesc* op(std::string_view n) const;        // own or inherited
  bool isA(const ComponentType& other) const;

  // Fast operation look-up for messages: name -> op, inherited ones included. Built by the registry.
  struct SvHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, const OpDesc*, SvHash, std::equal_to<>> opIndex;
};

// ---- field codecs: how each C++ field type reads from content and reads and writes as console text.
template <class F, class Enable = void>
struct FieldCodec;  // specialised in FieldCodecs.h

template <class T>
class TypeBuilder;

class ComponentRegistry {
 public:
  template <class T, class Base = void>
  ComponentType& add(std::string name);
  template <class T>
  ComponentType& addAbstract(std::string name);

  const ComponentType* find(std::string_view name) const;
  const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

  // Builds the fast indexes once every type has been added.
  void finish();

  static ComponentRegistry& instance();

 private:
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*, ComponentType::SvHash, std::equal_to<>> byName_;
};

// The registered description of a C++ component class.
template <class T>
struct TypeOf {
  static inline ComponentType* type = nullptr;
};
template <class T>
const ComponentType& typeOf() {
  return *TypeOf<T>::type;
}

}  // namespace hc

#include "platform/core/FieldCodecs.h"

namespace hc {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : t_(t) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldDesc d;
    d.name = std::move(name);
    d.typeName = FieldCodec<F>::typeName();
    d.fromJson = [member](Component& c, const nlohmann::json& j, RefResolver& r) {
      return FieldCodec<F>::fromJson(static_cast<T&>(c).*member, j, r);
    };
    d.fromText = [member](Component& c, std::string_view s, RefResolver& r) {
      return FieldCodec<F>::fromText(static_cast<T&>(c).*member, s, r);
    };
    d.toText = [member](const Component& c, const RefResolver& r) {
      return FieldCodec<F>::toText(static_cast<const T&>(c).*member, r);
    };
    d.copy = [member](const Component& from, Component& to) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    t_.fields.push_back(std::move(d));
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) {
    return addOp(std::move(name), ValueKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(int)) {
    return addOp(std::move(name), ValueKind::Int,
                 [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<int>(v)); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(float)) {
    return addOp(std::move(name), ValueKind::Float,
                 [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<float>(v)); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
    return addOp(std::move(name), ValueKind::Bool,
                 [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<bool>(v)); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
    return addOp(std::move(name), ValueKind::Text,
                 [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<std::string>(v)); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(glm::vec3)) {
    return addOp(std::move(name), ValueKind::Vec3,
                 [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<glm::vec3>(v)); });
  }
  // Only one of this type per object (the loader reports a second one).
  TypeBuilder& single() {
    t_.allowMultiple = false;
    return *this;
  }

 private:
  TypeBuilder& addOp(std::string name, ValueKind k, std::function<void(Component&, const Value&)> f) {
    t_.ops.push_back({std::move(name), k, std::move(f)});
    return *this;
  }
  ComponentType& t_;
};

namespace detail {
template <class T>
unsigned hooksOf();
}

template <class T, class Base>
ComponentType& ComponentRegistry::add(std::string name) {
  if (TypeOf<T>::type) return *TypeOf<T>::type;  // registering twice is harmless
  auto t = std::make_unique<ComponentType>();
  t->name = std::move(name);
  if constexpr (!std::is_void_v<Base>) t->base = TypeOf<Base>::type;
  t->create = [] { return std::unique_ptr<Component>(new T()); };
  t->hooks = detail::hooksOf<T>();
  TypeBuilder<T> b(*t);
  if constexpr (requires { T::describe(b); }) T::describe(b);
  TypeOf<T>::type = t.get();
  byName_[t->name] = t.get();
  types_.push_back(std::move(t));
  return *types_.back();
}

template <class T>
ComponentType& ComponentRegistry::addAbstract(std::string name) {
  if (TypeOf<T>::type) return *TypeOf<T>::type;
  auto t = std::make_unique<ComponentType>();
  t->name = std::move(name);
  TypeBuilder<T> b(*t);
  if constexpr (requires { T::describe(b); }) T::describe(b);
  TypeOf<T>::type = t.get();
  byName_[t->name] = t.get();
  types_.push_back(std::move(t));
  return *types_.back();
}

}  // namespace hc
