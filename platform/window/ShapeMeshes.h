#pragma once
// The engine's procedural shapes as triangle meshes: unit size (a 1 x 1 x 1 box, a plane of 1 x 1, a
// cylinder and a sphere of diameter 1), centred on the origin. Instances scale them to their renderer's
// size. A capsule's round ends must stay round however it is stretched, so it is built for its proportions.
#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace hc {

struct ShapeVertex {
  float px, py, pz;
  float nx, ny, nz;
};

struct ShapeMesh {
  std::vector<ShapeVertex> vertices;
  std::vector<uint32_t> indices;
};

// `capsuleRadiusOverHeight`: the capsule's radius divided by its height (at most 0.5, a sphere).
ShapeMesh buildShape(Shape shape, float capsuleRadiusOverHeight = 0.25f);

}  // namespace hc
