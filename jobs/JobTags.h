#pragma once
// The jobs' tags and guides: the tags their guides look for every frame, and the showing of a guide's meshes.
// Which side of a contact carries a tag is the engine's (platform/physics/ContactSide.h).
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace hc::jobs {

// The tags the guides look for every frame, hashed once.
inline const NameKey kPassengerTag{"Passenger"}, kDestTag{"Dest"}, kPatientTag{"Patient"}, kHospitalTag{"Hospital"};

// Shows or hides every mesh of a guide (an arrow's shaft and head), on the object and under it. The guides
// call it only when what they show changes.
inline void showMeshes(Object& o, bool on) {
  for (MeshRenderer* m : o.getAll<MeshRenderer>()) m->visible = on;
  for (const ObjectHandle& h : o.transform().children())
    if (Object* c = h.get()) showMeshes(*c, on);
}

}  // namespace hc::jobs
