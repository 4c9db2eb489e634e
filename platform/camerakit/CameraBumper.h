#pragma once
// Keeps a follow camera out of walls. The blocking test is a physics ray from the target (at `rayOffset` in
// the target's own axes) to the position the camera wants; trigger volumes, the camera itself and anything
// in `Ignores` (an object there also hides its children) do not block. With `ignoreMovers`, nor does
// anything with a rigid body or a character mover: a passer-by or a car between the target and the camera
// does not pull the camera in, only the city's standing things (walls, lamp posts) do.
//
// UpdatePosition(target, camera, wanted, t): when something blocks, the camera goes to the hit point's x and
// z, with the height Lerp(hit height + extraHeight, wanted height, t) (t clamped to [0, 1]); otherwise the
// wanted position comes back unchanged.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class CameraBumper : public Component {
 public:
  // --- designer-set
  std::vector<ObjectHandle> Ignores;
  float extraHeight = 0.5f;      // how far above a blocking hit the camera rises
  glm::vec3 rayOffset{0, 1, 0};  // where the test starts, in the target's axes (above a character's feet)
  float wallOffset = 0.0f;       // pulls the camera this much back from the hit, towards the target
  bool ignoreMovers = true;

  glm::vec3 UpdatePosition(const Object& target, const Object& camera, glm::vec3 wanted, float t) const;

  // The Ignores list, without repeats.
  void ignore(const Object& o);
  void unignore(const Object& o);
  bool ignores(const Object& o) const;

  static void describe(TypeBuilder<CameraBumper>& t);
};

}  // namespace hc
