/*
 * Turns a gathered list of shapes into instanced draw calls for one pass. prepare filters the
 * list, gives each survivor a 64-bit sort key, sorts, and uploads the instances in that order; the
 * draw methods then walk the same order and issue one call per run of equal batch keys. order_ and
 * upload_ run in parallel, so a position in one is the instance index in the other. Each prepare
 * replaces the previous result, so a pass must be drawn before the next is prepared. Everything
 * but digest and the frustum test needs a current GL context.
 */
#include "platform/window/BatchDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Camera.h"

namespace hc {

namespace {
// Leaves bit 63 for the see-through flag and the low bits for depth, which needs 32 of them, so
// kBatchKeyBits may be at most 30.
constexpr int kKeyShift = 63 - kBatchKeyBits - 1;
uint32_t batchOf(uint64_t sortKey) { return static_cast<uint32_t>(sortKey >> kKeyShift) & ((1u << kBatchKeyBits) - 1); }
}  // namespace

Frustum::Frustum(const glm::mat4& m) {
  // glm stores columns; transposing makes t[i] row i, and each clip condition such as -w <= x
  // becomes a sum or difference of rows.
  glm::mat4 t = glm::transpose(m);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
}

bool Frustum::sees(glm::vec3 c, glm::vec3 e) const {
  for (const glm::vec4& p : planes) {
    // r is the box's reach along the plane normal, e being half sizes. The planes are not
    // normalised, but both sides of the test scale alike. A box outside near a corner may still
    // pass.
    float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

void BatchDrawer::init() {
  glGenBuffers(1, &instanceVbo_);
  for (int detail = 0; detail < kShapeDetails; ++detail)
    for (Shape s : {Shape::Box, Shape::Plane, Shape::Cylinder, Shape::Sphere, Shape::Capsule})
      shapes_[detail][static_cast<int>(s)] = makeMesh(buildShape(s, 0.25f, detail));
}

void BatchDrawer::release() {
  auto freeMesh = [](GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    // Zeroed names make a second release harmless.
    m = {};
  };
  for (auto& detail : shapes_)
    for (GpuMesh& m : detail) freeMesh(m);
  for (auto& [b, m] : capsules_) freeMesh(m);
  capsules_.clear();
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_), instanceVbo_ = 0;
}

BatchDrawer::GpuMesh BatchDrawer::makeMesh(const ShapeMesh& m) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ebo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(ShapeVertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  // The VAO records the element buffer binding, so this must happen while it is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  // Locations 2 to 10 advance once per instance; their pointers are set by pointInstances before
  // each draw.
  for (GLuint loc = 2; loc <= 10; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

BatchDrawer::GpuMesh& BatchDrawer::meshFor(uint32_t key) {
  const Shape s = keyShape(key);
  const int detail = keyDetail(key);
  if (s != Shape::Capsule) return shapes_[detail][static_cast<int>(s)];
  const int b = keyBucket(key);
  // The bucket takes the low 8 bits and the detail those above, so buckets must stay below 256 to
  // keep entries apart.
  auto it = capsules_.find(b | detail << 8);
  if (it == capsules_.end())
    it = capsules_.emplace(b | detail << 8, makeMesh(buildShape(Shape::Capsule, 0.5f * b / kCapsuleBuckets, detail)))
             .first;
  return it->second;
}

// Points the instance attributes of the bound VAO at `first` in the instance buffer.
void BatchDrawer::pointInstances(size_t first) {
  const size_t stride = sizeof(MeshInstance);
  // The start of the batch is expressed as a byte offset in the pointers, so the draw call itself
  // needs no base instance. instanceVbo_ must be bound, as each pointer call captures it.
  const char* base = reinterpret_cast<const char*>(first * stride);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, model) + i * 16);
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(6 + i, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, normal) + i * 12);
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, color));
  glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, size));
}

void BatchDrawer::prepare(const std::vector<GatheredMesh>& meshes, const Frustum& f, const CullRule& rule,
                          RenderStats& stats) {
  order_.clear();
  const float far = rule.farDistance;
  for (uint32_t i = 0; i < meshes.size(); ++i) {
    const GatheredMesh& g = meshes[i];
    const bool see = keyTransparent(g.key);
    if (!rule.withTransparent && see) continue;
    if (g.only && (!rule.view || !seenByCamera(*g.only, rule.view->camera))) continue;
    if (!f.sees(g.center, g.extent)) continue;
    // Without perspective every distance is 0, so neither the fog nor depth order has an effect.
    const float distance = rule.perspective ? glm::length(g.center - rule.eye) : 0.0f;
    // Wholly inside the fog, or smaller than half a pixel: nothing of it would show.
    if (far > 0.0f && distance - g.radius > far) {
      ++stats.culled;
      continue;
    }
    uint32_t key = g.key;
    if (rule.pixelsPerUnit > 0.0f) {
      // With radius 0.1, 1000 pixels per unit and distance 250 this gives 0.4, below the default
      // limit of 0.5. The clamp avoids dividing by zero at the eye.
      const float pixels = g.radius * rule.pixelsPerUnit / (rule.perspective ? std::max(distance, 1e-3f) : 1.0f);
      if (pixels < rule.smallestPixels) {
        ++stats.culled;
        continue;
      }
      // Round shapes small on screen are drawn with fewer triangles.
      const Shape shape = keyShape(key);
      if (shape == Shape::Sphere || shape == Shape::Capsule || shape == Shape::Cylinder) {
        int detail = 0;
        while (detail < kShapeDetails - 1 && pixels < kDetailPixels[detail]) ++detail;
        // Changed before sorting, so that different details fall into different batches.
        key = withDetail(key, detail);
      }
    }
    // Positive floats order as their bits do; see-through shapes go far to near.
    uint32_t depth;
    std::memcpy(&depth, &distance, sizeof depth);
    // Distances 1 and 2 have bits 0x3F800000 and 0x40000000; inverted, 2 becomes the smaller and
    // sorts first.
    if (see) depth = ~depth;
    // The batch key sits above the depth, so depth orders shapes only within one batch.
    const uint64_t sortKey = (uint64_t{see} << 63) | (static_cast<uint64_t>(key) << kKeyShift) | uint64_t{depth};
    order_.push_back({sortKey, i});
  }
  // Equal keys fall back to the gathered index, which keeps the order repeatable.
  std::sort(order_.begin(), order_.end());
  upload_.clear();
  opaqueEnd_ = 0;
  for (auto [k, i] : order_) {
    upload_.push_back(meshes[i].data);
    // Opaque keys sort first, so their count is also where the see-through range starts.
    if (!(k >> 63)) ++opaqueEnd_;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(MeshInstance)), upload_.data(),
               GL_STREAM_DRAW);
}

uint64_t BatchDrawer::digest(uint64_t h) const {
  h = digestBytes(h, upload_.data(), upload_.size() * sizeof(MeshInstance));
  for (auto [k, i] : order_) h = digestBytes(h, &k, sizeof k);
  return h;
}

void BatchDrawer::drawRange(size_t from, size_t to, GLint texLoc, RenderStats& stats) {
  size_t i = from;
  while (i < to) {
    const uint32_t key = batchOf(order_[i].first);
    size_t j = i;
    while (j < to && batchOf(order_[j].first) == key) ++j;
    if (texLoc >= 0) glUniform1i(texLoc, keyTexture(key));
    // Fetched before the binds below, because building a new capsule changes both the bound VAO
    // and the array buffer.
    GpuMesh& m = meshFor(key);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    pointInstances(i);
    const auto n = static_cast<GLsizei>(j - i);
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, n);
    ++stats.drawCalls;
    stats.instances += n;
    stats.triangles += static_cast<int64_t>(m.count / 3) * n;
    if (texLoc < 0) stats.casters += n;
    i = j;
  }
  glBindVertexArray(0);
}

void BatchDrawer::drawOpaque(GLint texLoc, RenderStats& stats) { drawRange(0, opaqueEnd_, texLoc, stats); }

void BatchDrawer::drawTransparent(GLint texLoc, RenderStats& stats) {
  if (opaqueEnd_ == order_.size()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through shapes still test against the opaque depth but do not write their own, so they
  // cannot hide one another.
  glDepthMask(GL_FALSE);
  drawRange(opaqueEnd_, order_.size(), texLoc, stats);
  glDisable(GL_BLEND);
  // Depth clears obey this mask too, so it has to be on again before the next one.
  glDepthMask(GL_TRUE);
}

}  // namespace hc
