/*
 * Stateless turning maths, in which degenerate inputs (zero, parallel or opposite vectors) get
 * branches of their own, because normalising a zero-length vector would give NaN.
 */
#include "population/Steering.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace hc::steering {

glm::quat lookRotation(glm::vec3 dir, glm::vec3 up) {
  // This is the squared length, so a direction shorter than about a millionth of a unit counts as
  // zero.
  if (glm::dot(dir, dir) < 1e-12f) return glm::quat(1, 0, 0, 0);
  dir = glm::normalize(dir);
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // Left-handed basis: right = up x forward.
  glm::vec3 right = glm::normalize(glm::cross(up, dir));
  glm::vec3 u = glm::cross(dir, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, u, dir)));
}

glm::quat lerpRotation(glm::quat from, glm::quat to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation; flipping one when the dot product is negative keeps the blend
  // on the shorter arc.
  if (glm::dot(from, to) < 0.0f) to = -to;
  glm::quat q = from * (1.0f - t) + to * t;
  float len = glm::length(q);
  return len < 1e-6f ? to : q / len;
}

glm::vec3 slerpVector(glm::vec3 a, glm::vec3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  glm::vec3 da = a / la, db = b / lb;
  float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  float angle = std::acos(cosAngle);
  glm::vec3 dir;
  if (angle < 1e-5f) {
    dir = da;
  } else {
    // Turn da toward db about their common normal (any normal when they are opposite).
    glm::vec3 axis = glm::cross(da, db);
    // At 180 degrees the cross product vanishes, so world x supplies the normal, or y when da
    // itself lies along x.
    if (glm::dot(axis, axis) < 1e-10f) {
      axis = glm::cross(da, glm::vec3(1, 0, 0));
      if (glm::dot(axis, axis) < 1e-10f) axis = glm::cross(da, glm::vec3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    glm::vec3 perp = glm::cross(axis, da);
    float turn = angle * t;
    dir = da * std::cos(turn) + perp * std::sin(turn);
  }
  return dir * (la + (lb - la) * t);
}

}  // namespace hc::steering
