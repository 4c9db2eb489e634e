#pragma once
// Which side of a contact carries a tag. A body may be built of colliders on its children (a car's body
// parts, a character's capsule and its trigger volume), so the object of the other side's rigid body
// counts as well as the collider's own object; the collider's own object is asked first.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hc {

// The object on the other side of the contact that carries `tag` (the collider's, else its body's), or null.
inline Object* taggedSide(const Contact& c, std::string_view tag) {
  if (Object* o = c.other.get(); o && o->compareTag(tag)) return o;
  if (Object* b = c.otherBody.get(); b && b->compareTag(tag)) return b;
  return nullptr;
}

// The object on the other side that is tagged `tag` and carries a component of type T (the collider's,
// else its body's), or null.
template <class T>
Object* sideWith(const Contact& c, std::string_view tag) {
  for (const ObjectHandle& h : {c.other, c.otherBody})
    if (Object* o = h.get(); o && o->compareTag(tag) && o->get<T>()) return o;
  return nullptr;
}

}  // namespace hc
