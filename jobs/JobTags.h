#pragma once
// What a contact touched, as the jobs see it: a car's body may be built of colliders on its children, so
// the object of the other side's rigid body counts as well as the collider's own object.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace hc::jobs {

// The tags the guides look for every frame, hashed once.
inline const NameKey kPassengerTag{"Passenger"}, kDestTag{"Dest"}, kPatientTag{"Patient"}, kHospitalTag{"Hospital"};

// The object on the other side of the contact that carries `tag` (the collider's, else its body's), or null.
inline Object* taggedSide(const Contact& c, std::string_view tag) {
  if (Object* o = c.other.get(); o && o->compareTag(tag)) return o;
  if (Object* b = c.otherBody.get(); b && b->compareTag(tag)) return b;
  return nullptr;
}

// The object on the other side that carries a component of type T and is tagged `tag`, or null.
template <class T>
Object* sideWith(const Contact& c, std::string_view tag) {
  for (const ObjectHandle& h : {c.other, c.otherBody})
    if (Object* o = h.get(); o && o->compareTag(tag) && o->get<T>()) return o;
  return nullptr;
}

// Shows or hides every mesh of a guide (an arrow's shaft and head), on the object and under it. The guides
// call it only when what they show changes.
inline void showMeshes(Object& o, bool on) {
  for (MeshRenderer* m : o.getAll<MeshRenderer>()) m->visible = on;
  for (const ObjectHandle& h : o.transform().children())
    if (Object* c = h.get()) showMeshes(*c, on);
}

}  // namespace hc::jobs
