#pragma once
// Reads an object's velocity from whatever moves it (a rigid body, a navigation agent), for the console.
// Installed as an engine service by the physics module.
#include <glm/vec3.hpp>

namespace hc {

class Object;

class VelocityProbe {
 public:
  virtual ~VelocityProbe() = default;
  virtual bool velocityOf(const Object& o, glm::vec3& velocity) const = 0;
};

}  // namespace hc
