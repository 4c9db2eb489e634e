/*
 * Works out the shape's box in its own axes and in the world, and leaves the camera test to
 * seenByCamera.
 */
#include "platform/render/MeshRenderer.h"

#include <glm/common.hpp>

#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace hc {

Bounds MeshRenderer::localBounds() const {
  glm::vec3 half = size * 0.5f;
  // A plane is flat, so whatever size.y holds is ignored.
  if (shape == Shape::Plane) half.y = 0.0f;
  return {center - half, center + half};
}

Bounds MeshRenderer::worldBounds() const {
  Bounds b = localBounds();
  glm::mat4 m = object().transform().localToWorld();
  // Starts inside out, so that the first corner replaces both ends.
  Bounds out{glm::vec3(1e30f), glm::vec3(-1e30f)};
  // The bits of i pick the corner: 5 is max x, min y, max z. Under rotation any of the eight may
  // be outermost.
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
    glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
    out.min = glm::min(out.min, w);
    out.max = glm::max(out.max, w);
  }
  return out;
}

bool MeshRenderer::seenBy(const Camera* camera) const { return seenByCamera(cameras, camera); }

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape).field("size", &MeshRenderer::size).field("center", &MeshRenderer::center);
  t.field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("visible", &MeshRenderer::visible)
      .field("cameras", &MeshRenderer::cameras);
}

}  // namespace hc
