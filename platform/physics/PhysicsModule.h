#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/VelocityProbe.h"

namespace hc {
class ComponentRegistry;
class Engine;
class Object;
void registerPhysicsComponents(ComponentRegistry& r);
// Adds a physics world to every scene built from now on, and the velocity probe the console reads.
void installPhysics(Engine& engine);

// Answers "how fast is this object moving" from the first source that knows it. Other modules (the
// navigation agents) put their own source in front of the physics ones.
class PhysicsVelocityProbe : public VelocityProbe {
 public:
  using Source = std::function<bool(const Object&, glm::vec3&)>;
  void addSource(Source s) { sources_.insert(sources_.begin(), std::move(s)); }
  bool velocityOf(const Object& o, glm::vec3& velocity) const override;

 private:
  std::vector<Source> sources_;
};
}  // namespace hc
