#include "platform/navigation/NavGeometry.h"

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>

namespace hc {

void NavGeometry::addBox(glm::vec3 mid, glm::quat rotation, glm::vec3 half) {
  int base = static_cast<int>(vertices.size() / 3);
  glm::vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    corners[i] = mid + rotation * c;
    vertices.insert(vertices.end(), {corners[i].x, corners[i].y, corners[i].z});
    if (base == 0 && i == 0) min = max = corners[i];
    min = glm::min(min, corners[i]);
    max = glm::max(max, corners[i]);
  }
  // Each face as two triangles; the winding is fixed up so that the face's normal points out of the box,
  // which is how Recast tells a floor (normal up) from a ceiling.
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : faces) {
    glm::vec3 outward = (corners[f[0]] + corners[f[2]]) * 0.5f - mid;
    for (int tri = 0; tri < 2; ++tri) {
      int i0 = f[0], i1 = f[1 + tri], i2 = f[2 + tri];
      glm::vec3 n = glm::cross(corners[i1] - corners[i0], corners[i2] - corners[i0]);
      if (glm::dot(n, outward) < 0) std::swap(i1, i2);
      triangles.insert(triangles.end(), {base + i0, base + i1, base + i2});
    }
  }
}

uint64_t NavGeometry::hash(const NavBakeSettings& s) const {
  // FNV-1a over the settings and every vertex and index, bit for bit.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  };
  mix(&s, sizeof s);
  size_t nv = vertices.size(), nt = triangles.size();
  mix(&nv, sizeof nv);
  mix(&nt, sizeof nt);
  if (nv) mix(vertices.data(), nv * sizeof(float));
  if (nt) mix(triangles.data(), nt * sizeof(int));
  // How the baker marks kinds of ground and flags polygons for vehicles: a bake stored by an earlier
  // scheme is not this one.
  const uint32_t areaFormat = 2;
  mix(&areaFormat, sizeof areaFormat);
  size_t na = areas.size();
  mix(&na, sizeof na);
  for (const NavAreaBox& a : areas) {
    mix(&a.min, sizeof a.min);
    mix(&a.max, sizeof a.max);
    mix(&a.type, sizeof a.type);
  }
  return h;
}

}  // namespace hc
