#pragma once
// Small turning helpers shared by the city's walkers, animals and fighters (left-handed world: +z forward).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hc::steering {

// The rotation whose forward (+z) looks along `dir` with +y kept up as far as it can be; identity for a
// zero direction.
glm::quat lookRotation(glm::vec3 dir, glm::vec3 up = {0, 1, 0});

// Normalised linear interpolation of rotations, the shorter way round; t clamped to [0, 1].
glm::quat lerpRotation(glm::quat from, glm::quat to, float t);

// Spherical interpolation of two vectors: the direction turns by t of the angle between them and the
// length blends linearly; t clamped to [0, 1].
glm::vec3 slerpVector(glm::vec3 a, glm::vec3 b, float t);

}  // namespace hc::steering
