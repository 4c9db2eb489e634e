#include "platform/window/ShapeMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hc {

namespace {
// Segments round and rings from pole to pole of the round shapes, by detail.
constexpr int kSegmentsAt[kShapeDetails] = {24, 12, 8};
constexpr int kRingsAt[kShapeDetails] = {16, 8, 4};

void quad(ShapeMesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

ShapeMesh box() {
  ShapeMesh m;
  // Each face: its normal and two axes spanning it.
  const float faces[6][9] = {{1, 0, 0, 0, 0, 1, 0, 1, 0},  {-1, 0, 0, 0, 0, -1, 0, 1, 0},
                             {0, 1, 0, 1, 0, 0, 0, 0, 1},  {0, -1, 0, 1, 0, 0, 0, 0, -1},
                             {0, 0, 1, -1, 0, 0, 0, 1, 0}, {0, 0, -1, 1, 0, 0, 0, 1, 0}};
  for (const auto& f : faces) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
      float s = (i == 1 || i == 2) ? 0.5f : -0.5f, t = (i >= 2) ? 0.5f : -0.5f;
      m.vertices.push_back({f[0] * 0.5f + f[3] * s + f[6] * t, f[1] * 0.5f + f[4] * s + f[7] * t,
                            f[2] * 0.5f + f[5] * s + f[8] * t, f[0], f[1], f[2]});
    }
    quad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

ShapeMesh plane() {
  ShapeMesh m;
  m.vertices = {
      {-0.5f, 0, -0.5f, 0, 1, 0}, {0.5f, 0, -0.5f, 0, 1, 0}, {0.5f, 0, 0.5f, 0, 1, 0}, {-0.5f, 0, 0.5f, 0, 1, 0}};
  quad(m, 0, 1, 2, 3);
  return m;
}

ShapeMesh cylinder(int segments) {
  ShapeMesh m;
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * std::numbers::pi_v<float> * i / segments;
    float x = std::cos(a), z = std::sin(a);
    m.vertices.push_back({0.5f * x, -0.5f, 0.5f * z, x, 0, z});
    m.vertices.push_back({0.5f * x, 0.5f, 0.5f * z, x, 0, z});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) quad(m, 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
  for (float y : {-0.5f, 0.5f}) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0, 0, y * 2, 0});
    for (int i = 0; i <= segments; ++i) {
      float a = 2.0f * std::numbers::pi_v<float> * i / segments;
      m.vertices.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, y * 2, 0});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
      m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
  return m;
}

// A sphere of radius 0.5 in x and z, whose upper and lower halves sit `halfGap` above and below the middle
// and are `ry` tall: with halfGap 0 and ry 0.5 a sphere, otherwise a capsule of height 1.
ShapeMesh roundShape(float ry, float halfGap, int segments, int rings) {
  ShapeMesh m;
  // One extra ring at the equator so the straight middle of a capsule has its own edge.
  for (int r = 0; r <= rings + 1; ++r) {
    int ring = r <= rings / 2 ? r : r - 1;
    float polar = std::numbers::pi_v<float> * ring / rings;  // 0 at the top
    float up = std::cos(polar), out = std::sin(polar);
    float y = up * ry + (r <= rings / 2 ? halfGap : -halfGap);
    for (int i = 0; i <= segments; ++i) {
      float a = 2.0f * std::numbers::pi_v<float> * i / segments;
      float nx = out * std::cos(a), nz = out * std::sin(a);
      // The normal of an ellipsoid cap: scale y by the inverse squash so round ends shade as round.
      float ny = up * (0.5f / std::max(ry, 1e-3f));
      float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      m.vertices.push_back({0.5f * nx, y, 0.5f * nz, nx / len, ny / len, nz / len});
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments) + 1;
  for (uint32_t r = 0; r <= static_cast<uint32_t>(rings); ++r)
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
      quad(m, r * row + i, r * row + i + 1, (r + 1) * row + i + 1, (r + 1) * row + i);
  return m;
}
}  // namespace

ShapeMesh buildShape(Shape shape, float capsuleRadiusOverHeight, int detail) {
  detail = std::clamp(detail, 0, kShapeDetails - 1);
  const int segments = kSegmentsAt[detail], rings = kRingsAt[detail];
  switch (shape) {
    case Shape::Box:
      return box();
    case Shape::Plane:
      return plane();
    case Shape::Cylinder:
      return cylinder(segments);
    case Shape::Sphere:
      return roundShape(0.5f, 0.0f, segments, rings);
    case Shape::Capsule: {
      float ry = std::clamp(capsuleRadiusOverHeight, 0.01f, 0.5f);
      return roundShape(ry, 0.5f - ry, segments, rings);
    }
  }
  return box();
}

}  // namespace hc
