/*
 * Flattens a scene into plain lists of shapes, sprites and views. The gather walks the live
 * objects once, turns mesh renderers into instance data, puts sprites and particles into one
 * shared list and notes the cameras; it then sorts, and builds the views last because they take
 * over the cameras' sorted order. The digest hashes the finished lists, so it describes the latest
 * gather. The lists keep bare pointers to cameras and to renderers' camera lists, so they must not
 * be used once those components are gone.
 */
#include "platform/window/RenderGather.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace hc {

namespace {

// A scene without a camera (a menu over an empty world) is seen from above its origin, so it shows the
// sky and whatever stands there rather than a blank screen.
constexpr glm::vec3 kDefaultEye{0.0f, 35.0f, -80.0f};
constexpr glm::vec3 kDefaultTarget{0.0f, 0.0f, 30.0f};

// The texture names content may give a renderer; unknown names draw plain.
int textureId(const std::string& name) {
  // Several names may share a number, as concrete, pavement and sidewalk do. The numbers go into
  // five bits of the batch key, so none may exceed 31.
  static const std::unordered_map<std::string, int> ids = {
      {"windows", 1},  {"building", 1}, {"road", 2},     {"water", 3},   {"grass", 4},  {"brick", 5},
      {"concrete", 6}, {"pavement", 6}, {"sidewalk", 6}, {"stripes", 7}, {"checker", 8}};
  if (name.empty()) return 0;
  auto it = ids.find(name);
  return it == ids.end() ? 0 : it->second;
}

// Unknown names come out as 0, the same as a square. The numbers are also the sort key for
// sprites, and particles, at 6, sort after all of these.
int spriteId(const std::string& name) {
  static const std::unordered_map<std::string, int> ids = {{"circle", 1}, {"ring", 2},  {"arrow", 3},
                                                           {"marker", 4}, {"cross", 5}, {"square", 0}};
  auto it = ids.find(name);
  return it == ids.end() ? 0 : it->second;
}

}  // namespace

uint64_t digestBytes(uint64_t h, const void* bytes, size_t n) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  const auto* p = static_cast<const unsigned char*>(bytes);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    // Copied rather than cast, since the bytes need not be aligned for a 64-bit read.
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * kMul;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  if (i < n) std::memcpy(&tail, p + i, n - i);
  // This last round runs even when no bytes are left over. Of 12 bytes, 8 go through the loop and
  // 4 land here padded with zeros; mixing in the length keeps a short tail apart from the same
  // tail with real zero bytes.
  h = (h ^ tail ^ n) * kMul;
  return h ^ (h >> 32);
}

// Each hash starts from the one before, so the order of the lists counts as well as their
// contents. The world boxes are left out because they follow from the model matrix. Only
// padding-free data is hashed, as stray padding bytes would change the digest of an unchanged
// picture.
uint64_t SceneGather::digest() const {
  uint64_t h = 0x51ED270B27C4F1A3ull;
  for (const GatheredMesh& g : meshes_) {
    h = digestBytes(h, &g.data, sizeof g.data);
    const uint64_t tag[2] = {g.key, reinterpret_cast<uintptr_t>(g.only)};
    h = digestBytes(h, tag, sizeof tag);
  }
  for (const GatheredSprite& s : sprites_) {
    h = digestBytes(h, &s.data, sizeof s.data);
    const uint64_t tag[2] = {static_cast<uint64_t>(s.sprite), reinterpret_cast<uintptr_t>(s.only)};
    h = digestBytes(h, tag, sizeof tag);
  }
  for (const View& v : views_) {
    h = digestBytes(h, glm::value_ptr(v.view), sizeof v.view);
    h = digestBytes(h, glm::value_ptr(v.projection), sizeof v.projection);
    h = digestBytes(h, glm::value_ptr(v.rect), sizeof v.rect);
    h = digestBytes(h, glm::value_ptr(v.background), sizeof v.background);
    // The three flags take the low bits and the camera's address is shifted up past them.
    const uint64_t flags = (v.clearColor ? 1u : 0u) | (v.drawSky ? 2u : 0u) | (v.main ? 4u : 0u) |
                           (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(v.camera)) << 3);
    h = digestBytes(h, &flags, sizeof flags);
  }
  return h;
}

void SceneGather::makeViews(Scene& scene, glm::vec2 full) {
  views_.clear();
  Camera* mainCam = Camera::main(scene);
  for (Camera* c : cameras_) {
    View v;
    v.rect = c->pixelRect(full);
    v.view = c->viewMatrix();
    // A rectangle of no height gets an aspect of 1 instead of a division by zero.
    v.projection = c->projectionMatrix(v.rect.w > 0 ? v.rect.z / v.rect.w : 1.0f);
    const Transform& t = c->transform();
    v.eye = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    v.background = c->backgroundColor;
    v.clearColor = c->clearColor;
    v.drawSky = c->drawSky;
    v.orthographic = c->orthographic;
    v.main = c == mainCam;
    v.camera = c;
    views_.push_back(v);
  }
  // The default view is built only when no camera was gathered; it keeps the View defaults of
  // clearing, drawing the sky and having no camera.
  if (!views_.empty()) return;
  View v;
  v.rect = {0, 0, full.x, full.y};
  v.eye = kDefaultEye;
  v.forward = glm::normalize(kDefaultTarget - kDefaultEye);
  // Left-handed axes: up cross forward gives right, so looking along +z puts right on +x. The
  // second cross product needs no normalizing, as its inputs are perpendicular unit vectors.
  v.right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), v.forward));
  v.up = glm::cross(v.forward, v.right);
  v.view = glm::lookAtLH(kDefaultEye, kDefaultTarget, glm::vec3(0, 1, 0));
  v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), full.y > 0 ? full.x / full.y : 1.0f, 0.3f, 1000.0f);
  v.main = true;
  views_.push_back(v);
}

void SceneGather::gather(Scene& scene, glm::vec2 full) {
  meshes_.clear();
  sprites_.clear();
  cameras_.clear();
  const ComponentType& meshType = typeOf<MeshRenderer>();
  const ComponentType& spriteType = typeOf<SpriteRenderer>();
  const ComponentType& cameraType = typeOf<Camera>();
  const ComponentType& particleType = typeOf<ParticleSystem>();
  for (const auto& op : scene.objects()) {
    Object* o = op.get();
    if (!o || !o->activeInHierarchy() || o->destroying()) continue;
    for (const auto& c : o->components()) {
      const ComponentType& t = c->type();
      if (!c->enabled()) continue;
      // The exact type is compared by address first, and isA is asked only when that fails, to
      // accept derived types.
      if (&t == &meshType || t.isA(meshType)) {
        auto& r = static_cast<MeshRenderer&>(*c);
        if (r.visible) addMesh(r);
      } else if (&t == &spriteType || t.isA(spriteType)) {
        auto& s = static_cast<SpriteRenderer&>(*c);
        if (!s.visible) continue;
        glm::vec3 p = o->transform().position();
        glm::vec3 sc = o->transform().lossyScale();
        // The absolute scale keeps a mirrored sprite's size positive: 2 wide at scale -3 becomes
        // 6.
        SpriteInstance si{{p.x, p.y, p.z},
                          {s.size.x * std::abs(sc.x), s.size.y * std::abs(sc.y)},
                          {s.color.r, s.color.g, s.color.b, s.color.a}};
        sprites_.push_back({spriteId(s.sprite), si, s.cameras.empty() ? nullptr : &s.cameras});
      } else if (&t == &particleType || t.isA(particleType)) {
        // Positions, colours and sizes are parallel arrays read with one index; each particle is
        // square, using its size for both sides.
        ParticleView v = static_cast<ParticleSystem&>(*c).particles();
        for (size_t i = 0; i < v.size(); ++i) {
          const glm::vec3& p = v.positions[i];
          const glm::vec4& col = v.colors[i];
          sprites_.push_back(
              {kParticleSprite, {{p.x, p.y, p.z}, {v.sizes[i], v.sizes[i]}, {col.r, col.g, col.b, col.a}}, nullptr});
        }
      } else if (&t == &cameraType || t.isA(cameraType)) {
        cameras_.push_back(static_cast<Camera*>(c.get()));
      }
    }
  }
  // Stable, so cameras of equal depth keep their scene order from frame to frame.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Sprites are drawn grouped by their look, in scene order within a look.
  std::stable_sort(sprites_.begin(), sprites_.end(), [](const auto& a, const auto& b) { return a.sprite < b.sprite; });
  makeViews(scene, full);
}

void SceneGather::addMesh(MeshRenderer& r) {
  const Transform& tf = r.object().transform();
  glm::vec3 size = r.size;
  // A plane's mesh has no height, so its y size moves no vertex; 1 keeps the matrix invertible
  // when that size is 0.
  if (r.shape == Shape::Plane) size.y = 1.0f;
  glm::mat4 m = tf.localToWorld() * glm::translate(glm::mat4(1.0f), r.center) * glm::scale(glm::mat4(1.0f), size);
  glm::mat3 m3(m);
  float det = glm::determinant(m3);
  // A flattened matrix has no inverse for the normals, so any other shape with a zero side is
  // dropped here.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) {
    // A flat plane still has area; give it a thin thickness for its normal.
    if (r.shape != Shape::Plane) return;
    m3[1] = glm::vec3(0, 1e-3f, 0);
    if (std::abs(glm::determinant(m3)) < 1e-15f) return;
  }
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 halves
  // a normal's x. The results are not unit length.
  glm::mat3 n = glm::inverseTranspose(m3);
  glm::vec3 scale = glm::abs(tf.lossyScale());
  glm::vec3 metric = r.size * scale;
  GatheredMesh g;
  std::memcpy(g.data.model, glm::value_ptr(m), sizeof g.data.model);
  std::memcpy(g.data.normal, glm::value_ptr(n), sizeof g.data.normal);
  g.data.color[0] = r.color.r;
  g.data.color[1] = r.color.g;
  g.data.color[2] = r.color.b;
  g.data.color[3] = r.color.a;
  g.data.size[0] = metric.x;
  g.data.size[1] = metric.y;
  g.data.size[2] = metric.z;
  // The world box: the unit box through the matrix.
  g.center = glm::vec3(m[3]);
  // Summing the absolute columns gives the half size of the upright box round the turned one. A 2
  // x 1 x 1 box turned 45 degrees about y gets 0.5 * (1.41 + 0.71), about 1.06, in x and z, and
  // 0.5 in y.
  glm::mat3 a(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
  g.extent = a * glm::vec3(0.5f);
  g.radius = glm::length(g.extent);
  int bucket = 0;
  if (r.shape == Shape::Capsule) {
    float h = std::max(metric.y, 1e-4f), radius = 0.5f * std::max(metric.x, metric.z);
    // Capsules of similar proportions share a bucket and so can share a mesh. One 1 wide and 2
    // tall has radius over height 0.25, which gives bucket 32; one no taller than it is wide gets
    // 64. Bucket 0 is left to the other shapes.
    bucket = std::clamp(static_cast<int>(std::lround(radius / h / 0.5f * kCapsuleBuckets)), 1, kCapsuleBuckets);
  }
  // The detail bits stay zero here, because withDetail ORs them in later and could not clear old
  // ones.
  g.key = batchKey(r.shape, textureId(r.texture), r.color.a < 0.999f, bucket);
  g.only = r.cameras.empty() ? nullptr : &r.cameras;
  meshes_.push_back(g);
}

}  // namespace hc
