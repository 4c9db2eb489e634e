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

// The round shapes come in three details: 0 full (24 segments round), 1 (12), 2 (8), for shapes drawn
// smaller and smaller on screen; boxes and planes are the same at every detail.
constexpr int kShapeDetails = 3;
// Where a round shape of that radius in pixels needs a detail: its outline then strays under 0.75 pixels
// from the true curve (r (1 - cos(pi / segments)) at 12 and 8 segments).
constexpr float kDetailPixels[kShapeDetails - 1] = {22.0f, 10.0f};

// `capsuleRadiusOverHeight`: the capsule's radius divided by its height (at most 0.5, a sphere).
ShapeMesh buildShape(Shape shape, float capsuleRadiusOverHeight = 0.25f, int detail = 0);

}  // namespace hc
