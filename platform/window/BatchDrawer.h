#pragma once
// Draws gathered shapes for one pass: culls them by the pass's view (its frustum, the fog's far distance,
// and shapes too small to cover half a pixel), sorts what is left into batches of one mesh and look (opaque
// ones front to back, so that the depth test spares the pixels behind; see-through ones back to front),
// uploads their instances and draws each batch with one instanced call.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <unordered_map>
#include <vector>

#include "platform/render/FrameStats.h"
#include "platform/window/RenderGather.h"
#include "platform/window/ShapeMeshes.h"

namespace hc {

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& viewProj);
  bool sees(glm::vec3 center, glm::vec3 extent) const;
};

// What a pass leaves out besides what its frustum does not see.
struct CullRule {
  const View* view = nullptr;  // null: the shadow pass, which leaves out renderers only some cameras draw
  bool withTransparent = true;
  glm::vec3 eye{0.0f};
  bool perspective = true;
  float farDistance = 0.0f;    // shapes wholly beyond it are left out (0: none)
  float pixelsPerUnit = 0.0f;  // a unit's size in pixels (at unit distance in perspective); 0: no size test
  float smallestPixels = 0.5f;
};

class BatchDrawer {
 public:
  void init();
  void release();

  // Picks and orders this pass's shapes and uploads their instances.
  void prepare(const std::vector<GatheredMesh>& meshes, const Frustum& frustum, const CullRule& rule,
               RenderStats& stats);
  // Draws the opaque batches, then (`transparentToo`) the see-through ones; `texLoc` < 0 for the shadow pass.
  void drawOpaque(GLint texLoc, RenderStats& stats);
  void drawTransparent(GLint texLoc, RenderStats& stats);
  // A digest of what prepare picked, in order (a kept picture of a small view is reused while it holds).
  uint64_t digest(uint64_t h) const;
  size_t picked() const { return order_.size(); }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
  };
  GpuMesh makeMesh(const ShapeMesh& m);
  GpuMesh& meshFor(uint32_t key);
  void pointInstances(size_t first);
  void drawRange(size_t from, size_t to, GLint texLoc, RenderStats& stats);

  GLuint instanceVbo_ = 0;
  GpuMesh shapes_[kShapeDetails][5];
  std::unordered_map<int, GpuMesh> capsules_;  // by proportion bucket and detail
  // (sort key, gathered index): see-through bit, batch key, then depth; reused every frame.
  std::vector<std::pair<uint64_t, uint32_t>> order_;
  std::vector<MeshInstance> upload_;
  size_t opaqueEnd_ = 0;
};

}  // namespace hc
