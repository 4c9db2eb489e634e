/*
 * Looks up registered component types, their fields and operations, and supplies the plain helpers
 * that turn handles, JSON kinds and references into text or objects. field(), op() and isA() walk
 * the base chain at call time, while finish() flattens operations and hooks into each type once
 * registration is over.
 */
#include "platform/core/Registry.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"

namespace hc {

std::string RefResolver::nameOf(const Object& o) const { return o.path(); }

const FieldDesc* ComponentType::field(std::string_view n) const {
  // Starts at the type itself, so an own field hides an inherited one of the same name.
  for (const ComponentType* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpDesc* ComponentType::op(std::string_view n) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (const auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

bool ComponentType::isA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// A base is registered before the types built on it, so one pass in registration order carries
// hooks down several levels. The index points into the ops vectors, so adding an operation
// afterwards would leave it stale; run this again after any late add.
void ComponentRegistry::finish() {
  for (auto& t : types_) {
    t->opIndex.clear();
    // Own operations win over inherited ones of the same name.
    for (const ComponentType* b = t.get(); b; b = b->base)
      for (const auto& o : b->ops) t->opIndex.try_emplace(o.name, &o);
    if (t->base) t->hooks |= t->base->hooks;
  }
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

const StaticDesc* StaticsRegistry::find(std::string_view name) const {
  for (const auto& d : items_)
    if (d.name == name) return &d;
  return nullptr;
}

StaticsRegistry& StaticsRegistry::instance() {
  static StaticsRegistry r;
  return r;
}

namespace codec {

ObjectHandle objectHandle(Object* o) { return o ? o->handle() : ObjectHandle{}; }
Object* objectOf(const ObjectHandle& h) { return h.get(); }
Handle<Component> componentOn(Object* o, const ComponentType& type) {
  // A null object and a missing component both end as an empty handle.
  Component* c = o ? o->get(type) : nullptr;
  return c ? c->handle() : Handle<Component>{};
}
Object* ownerOf(const Handle<Component>& h) {
  Component* c = h.get();
  return c ? &c->object() : nullptr;
}
std::string typeNameOf(const ComponentType& type) { return type.name; }

std::string jsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a bool";
    // The split follows how the number was parsed: 3 is an integer, 3.0 a number.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    // Without this, trailing spaces would add an empty word: "a  b " gives just "a" and "b".
    if (i >= s.size()) break;
    size_t j = s.find(' ', i);
    if (j == std::string_view::npos) j = s.size();
    out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string refText(Object* o, const RefResolver& r) { return o ? r.nameOf(*o) : "none"; }

Object* resolve(RefResolver& r, std::string_view text, std::string& error) { return r.resolve(text, error); }

}  // namespace codec

}  // namespace hc
