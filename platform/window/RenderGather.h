#pragma once
// What a scene shows this frame, gathered once for every pass: the shapes of its enabled mesh renderers
// (each as the instance data the vertex shader reads, with its world box and batch key), its sprites and
// live particles, and its cameras in order of depth, each as a View in the picture's pixels.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/render/MeshRenderer.h"

namespace hc {

class Scene;
class Camera;

// Per-instance data of a mesh, as the vertex shader reads it.
struct MeshInstance {
  float model[16];
  float normal[9];
  float color[4];
  float size[3];
};
static_assert(sizeof(MeshInstance) == 32 * sizeof(float));

struct SpriteInstance {
  float center[3];
  float size[2];
  float color[4];
};

struct GatheredMesh {
  MeshInstance data;
  glm::vec3 center, extent;  // world box
  float radius;              // of the sphere round the box
  uint32_t key;
  const std::vector<Handle<Camera>>* only;  // the renderer's own camera list, when it has one
};

struct GatheredSprite {
  int sprite;
  SpriteInstance data;
  const std::vector<Handle<Camera>>* only;  // as for meshes
};

// What one camera draws this frame, in the picture's pixels.
struct View {
  glm::mat4 view{1.0f}, projection{1.0f};
  glm::vec4 rect{0.0f};  // x, y, w, h from the bottom-left
  glm::vec3 eye{0.0f}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  glm::vec4 background{0, 0, 0, 1};
  bool clearColor = true, drawSky = true, orthographic = false, main = false;
  const Camera* camera = nullptr;  // none for the default view of a scene without cameras
};

// Batch key: shape (3 bits), texture (5 bits), see-through (1 bit), capsule proportion bucket (8 bits), and
// the detail a pass draws the shape at (2 bits, set by the pass).
constexpr int kCapsuleBuckets = 64;
constexpr int kBatchKeyBits = 19;
inline uint32_t batchKey(Shape s, int tex, bool transparent, int bucket) {
  return static_cast<uint32_t>(s) | (static_cast<uint32_t>(tex) << 3) | (transparent ? 1u << 8 : 0u) |
         (static_cast<uint32_t>(bucket) << 9);
}
inline Shape keyShape(uint32_t k) { return static_cast<Shape>(k & 7u); }
inline int keyTexture(uint32_t k) { return static_cast<int>((k >> 3) & 31u); }
inline bool keyTransparent(uint32_t k) { return (k >> 8) & 1u; }
inline int keyBucket(uint32_t k) { return static_cast<int>((k >> 9) & 255u); }
inline int keyDetail(uint32_t k) { return static_cast<int>(k >> 17); }
inline uint32_t withDetail(uint32_t k, int detail) { return k | (static_cast<uint32_t>(detail) << 17); }

// Particles are soft round sprites whose colours are already linear.
constexpr int kParticleSprite = 6;

class SceneGather {
 public:
  // Reads the scene: its shapes, sprites and cameras, and the views of its cameras on a picture of `full`
  // pixels (a scene without cameras is seen from above its origin).
  void gather(Scene& scene, glm::vec2 full);

  const std::vector<GatheredMesh>& meshes() const { return meshes_; }
  std::vector<GatheredSprite>& sprites() { return sprites_; }
  const std::vector<View>& views() const { return views_; }
  // A digest of everything gathered (shapes, sprites, views): equal digests draw the same picture.
  uint64_t digest() const;

 private:
  void addMesh(MeshRenderer& r);
  void makeViews(Scene& scene, glm::vec2 full);

  // Reused every frame so gathering allocates nothing once warm.
  std::vector<GatheredMesh> meshes_;
  std::vector<GatheredSprite> sprites_;
  std::vector<Camera*> cameras_;
  std::vector<View> views_;
};

// Mixes `bytes` into a running digest, eight bytes at a time.
uint64_t digestBytes(uint64_t h, const void* bytes, size_t n);

}  // namespace hc
