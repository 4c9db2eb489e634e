/*
 * Draws a scene through its cameras into the framebuffer bound by the caller, either a whole
 * picture or one tile of it. init() makes the programs, meshes and shadow map that render() relies
 * on, and shutdown() frees them. Each render first gathers what the scene holds, then builds the
 * views, draws the shadow map unless told to keep the last one, and finally draws sky, meshes and
 * sprites view by view. Culling fills the batch list and the instance buffer that the batch
 * drawing reads next, so the two must run as a pair.
 */
#include "platform/window/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlShaders.h"
#include "platform/window/ShapeMeshes.h"

namespace hc {

namespace {

// The map spans 140 metres, twice the half extent below, so one texel covers about 0.07 metres.
constexpr int kShadowSize = 2048;
constexpr float kShadowHalfExtent = 70.0f;  // metres around the view's focus that cast and take shadows

// Per-instance data of a mesh, as the vertex shader reads it.
struct MeshInstance {
  float model[16];
  float normal[9];
  float color[4];
  float size[3];
};
// 16 + 9 + 4 + 3 floats. The struct is copied to the GPU as raw bytes, so padding would shift what
// the attribute pointers read.
static_assert(sizeof(MeshInstance) == 32 * sizeof(float));

struct SpriteInstance {
  float center[3];
  float size[2];
  float color[4];
};

struct Gathered {
  MeshInstance data;
  // The extent is half the box's size along each world axis, which is the form the frustum test
  // takes.
  glm::vec3 center, extent;  // world box
  uint32_t key;
  // Points into the component itself, so it holds only for the current frame; gather() starts the
  // list afresh.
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

// A scene without a camera (a menu over an empty world) is seen from above its origin, so it shows the
// sky and whatever stands there rather than a blank screen.
constexpr glm::vec3 kDefaultEye{0.0f, 35.0f, -80.0f};
constexpr glm::vec3 kDefaultTarget{0.0f, 0.0f, 30.0f};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
};

// The texture names content may give a renderer; unknown names draw plain.
int textureId(const std::string& name) {
  static const std::unordered_map<std::string, int> ids = {
      {"windows", 1},  {"building", 1}, {"road", 2},     {"water", 3},   {"grass", 4},  {"brick", 5},
      {"concrete", 6}, {"pavement", 6}, {"sidewalk", 6}, {"stripes", 7}, {"checker", 8}};
  if (name.empty()) return 0;
  auto it = ids.find(name);
  return it == ids.end() ? 0 : it->second;
}

// Particles are soft round sprites whose colours are already linear.
constexpr int kParticleSprite = 6;

// Unknown names give 0, the same as a square. The particle sprite has no name here, so content
// cannot ask for it.
int spriteId(const std::string& name) {
  static const std::unordered_map<std::string, int> ids = {{"circle", 1}, {"ring", 2},  {"arrow", 3},
                                                           {"marker", 4}, {"cross", 5}, {"square", 0}};
  auto it = ids.find(name);
  return it == ids.end() ? 0 : it->second;
}

// Batch key: shape (3 bits), texture (5 bits), see-through (1 bit), capsule proportion bucket (8 bits).
uint32_t batchKey(Shape s, int tex, bool transparent, int bucket) {
  // Equal keys mean the instances can share one draw call. For example, texture 2 on a see-through
  // box adds 16 and 256 to the shape's own bits. The bucket sits on top and is 0 for shapes other
  // than capsules; a capsule in bucket 32 adds 16384. A new shape or texture number must still fit
  // its bits, or it would spill into the next field.
  return static_cast<uint32_t>(s) | (static_cast<uint32_t>(tex) << 3) | (transparent ? 1u << 8 : 0u) |
         (static_cast<uint32_t>(bucket) << 9);
}
Shape keyShape(uint32_t k) { return static_cast<Shape>(k & 7u); }
int keyTexture(uint32_t k) { return static_cast<int>((k >> 3) & 31u); }
bool keyTransparent(uint32_t k) { return (k >> 8) & 1u; }
int keyBucket(uint32_t k) { return static_cast<int>(k >> 9); }
// Capsules cannot be stretched from one mesh without distorting their round ends, so their
// proportions are rounded to this many steps and each step in use gets a mesh. At the last step
// the radius is half the height.
constexpr int kCapsuleBuckets = 64;

// The six planes of a view volume, taken from a combined matrix. Each is the last row of the
// matrix plus or minus another row, with its normal pointing inwards. They match clip depths from
// -1 to 1, as the projections built in this renderer use.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // GLM indexes columns, so the transpose makes t[0] to t[3] the rows.
    glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  // The half extents projected on a plane's normal give the box's reach towards it; the box is out
  // only when it lies wholly behind one plane. The planes are not normalised, which does no harm
  // since both sides of the comparison scale alike. A box near a corner of the volume may pass
  // without being visible, which costs a draw but loses nothing.
  bool sees(glm::vec3 c, glm::vec3 e) const {
    for (const glm::vec4& p : planes) {
      float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

// The program must be the one in use, since glUniform calls act on that. A name the program does
// not use gives location -1, which GL ignores.
void setVec3(GLuint p, const char* name, glm::vec3 v) {
  glUniform3fv(glGetUniformLocation(p, name), 1, glm::value_ptr(v));
}
void setMat4(GLuint p, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(p, name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProg = 0, depthProg = 0, skyProg = 0, spriteProg = 0;
  GLuint instanceVbo = 0, spriteVbo = 0, spriteVao = 0, spriteQuad = 0, emptyVao = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  // The matrix and switch of the latest render, kept beside the shadow texture so that later tiles
  // of one picture can sample it with the matrix it was drawn with.
  glm::mat4 lastLightViewProj{1.0f};
  bool lastShadows = false;
  GpuMesh shapes[5];
  std::unordered_map<int, GpuMesh> capsules;  // by proportion bucket

  // Reused every frame so drawing allocates nothing once warm.
  std::vector<Gathered> gathered;
  std::vector<std::pair<uint32_t, uint32_t>> order;  // (key, gathered index) of the visible ones
  std::vector<MeshInstance> upload;
  std::vector<SpriteInstance> spriteUpload;
  std::vector<int> spriteIds;  // the sprite of each uploaded instance
  std::vector<GatheredSprite> sprites;
  std::vector<Camera*> cameras;
  std::vector<View> views;

  // Reads the camera list that gather() has filled and sorted, and keeps its order. `full` is the
  // size of the whole picture, not of a tile, so rectangles and aspect ratios come out the same
  // for each tile.
  void makeViews(Scene& scene, glm::vec2 full) {
    views.clear();
    Camera* mainCam = Camera::main(scene);
    for (Camera* c : cameras) {
      View v;
      v.rect = c->pixelRect(full);
      v.view = c->viewMatrix();
      // A rectangle without height would divide by zero, so it gets an aspect of 1; the render
      // loop skips it later.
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
      views.push_back(v);
    }
    if (!views.empty()) return;
    View v;
    v.rect = {0, 0, full.x, full.y};
    v.eye = kDefaultEye;
    v.forward = glm::normalize(kDefaultTarget - kDefaultEye);
    // In a left-handed system right is up cross forward: with forward along +z this gives +x. The
    // last cross product needs no normalising, as both its inputs are unit length and at right
    // angles.
    v.right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), v.forward));
    v.up = glm::cross(v.forward, v.right);
    v.view = glm::lookAtLH(kDefaultEye, kDefaultTarget, glm::vec3(0, 1, 0));
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), full.y > 0 ? full.x / full.y : 1.0f, 0.3f, 1000.0f);
    v.main = true;
    views.push_back(v);
  }

  GpuMesh makeMesh(const ShapeMesh& m) {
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
    // The index buffer's binding is stored in the vertex array, so it has to be bound while that
    // is bound, and must not be unbound before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    // These advance once per instance: 2 to 5 are the model matrix's columns, 6 to 8 the normal
    // matrix's, 9 the colour and 10 the size. Their pointers are left unset because they depend on
    // where a batch starts; pointInstances() sets them before each draw.
    for (GLuint loc = 2; loc <= 10; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(m.indices.size());
    return g;
  }

  GpuMesh& meshFor(uint32_t key) {
    Shape s = keyShape(key);
    if (s != Shape::Capsule) return shapes[static_cast<int>(s)];
    int b = keyBucket(key);
    auto it = capsules.find(b);
    // A capsule mesh is built the first time its bucket is drawn and then kept until shutdown.
    // Bucket 32 gives 0.5 * 32 / 64, a radius of a quarter of the height. References into the map
    // stay good when it grows.
    if (it == capsules.end())
      it = capsules.emplace(b, makeMesh(buildShape(Shape::Capsule, 0.5f * b / kCapsuleBuckets))).first;
    return it->second;
  }

  // Points the instance attributes of the bound VAO at `first` in the instance buffer.
  void pointInstances(size_t first) {
    // The shared GL versions have no draw call with a base instance, so a batch is chosen by
    // moving the pointers instead: a batch starting at instance 100 begins 100 * 128 = 12800 bytes
    // in. The instance buffer must be bound, as each pointer call records the array buffer bound
    // at that moment.
    const size_t stride = sizeof(MeshInstance);
    const char* base = reinterpret_cast<const char*>(first * stride);
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, model) + i * 16);
    for (GLuint i = 0; i < 3; ++i)
      glVertexAttribPointer(6 + i, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, normal) + i * 12);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, color));
    glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(MeshInstance, size));
  }

  void gather(Scene& scene) {
    gathered.clear();
    sprites.clear();
    cameras.clear();
    const ComponentType& meshType = typeOf<MeshRenderer>();
    const ComponentType& spriteType = typeOf<SpriteRenderer>();
    const ComponentType& cameraType = typeOf<Camera>();
    const ComponentType& particleType = typeOf<ParticleSystem>();
    for (const auto& op : scene.objects()) {
      Object* o = op.get();
      // The objects' own state is tested before their components, so nothing of an inactive or
      // dying object, cameras included, reaches the frame.
      if (!o || !o->activeInHierarchy() || o->destroying()) continue;
      for (const auto& c : o->components()) {
        const ComponentType& t = c->type();
        if (!c->enabled()) continue;
        // The exact type is compared first as the cheap common case; isA() then lets derived
        // components through.
        if (&t == &meshType || t.isA(meshType)) {
          auto& r = static_cast<MeshRenderer&>(*c);
          if (r.visible) addMesh(r);
        } else if (&t == &spriteType || t.isA(spriteType)) {
          auto& s = static_cast<SpriteRenderer&>(*c);
          if (!s.visible) continue;
          glm::vec3 p = o->transform().position();
          glm::vec3 sc = o->transform().lossyScale();
          // Scale is taken without its sign, so a mirrored object does not turn its sprite inside
          // out. The rotation is left out, since sprites are laid along the camera's axes.
          SpriteInstance si{{p.x, p.y, p.z},
                            {s.size.x * std::abs(sc.x), s.size.y * std::abs(sc.y)},
                            {s.color.r, s.color.g, s.color.b, s.color.a}};
          sprites.push_back({spriteId(s.sprite), si, s.cameras.empty() ? nullptr : &s.cameras});
        } else if (&t == &particleType || t.isA(particleType)) {
          ParticleView v = static_cast<ParticleSystem&>(*c).particles();
          // Particle positions and sizes are used as they come, without the object's transform,
          // and particles have no camera list, so they show in all views.
          for (size_t i = 0; i < v.size(); ++i) {
            const glm::vec3& p = v.positions[i];
            const glm::vec4& col = v.colors[i];
            sprites.push_back(
                {kParticleSprite, {{p.x, p.y, p.z}, {v.sizes[i], v.sizes[i]}, {col.r, col.g, col.b, col.a}}, nullptr});
          }
        } else if (&t == &cameraType || t.isA(cameraType)) {
          cameras.push_back(static_cast<Camera*>(c.get()));
        }
      }
    }
    // Cameras with a lower depth draw first and so lie underneath. The stable sort leaves those of
    // equal depth in scene order, which keeps overlapping views from swapping between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  }

  void addMesh(MeshRenderer& r) {
    const Transform& tf = r.object().transform();
    glm::vec3 size = r.size;
    // A plane has no thickness, so whatever height it was given is replaced; a 0 here would make
    // the matrix impossible to invert.
    if (r.shape == Shape::Plane) size.y = 1.0f;
    // Read from the right: the unit shape is scaled to its size, moved to its centre, then placed
    // by the object's transform.
    glm::mat4 m = tf.localToWorld() * glm::translate(glm::mat4(1.0f), r.center) * glm::scale(glm::mat4(1.0f), size);
    glm::mat3 m3(m);
    float det = glm::determinant(m3);
    // The normal matrix needs an inverse, which a collapsed or non-finite matrix does not have.
    // The limit equals the volume of a cube with sides of 0.1 millimetres.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) {
      // A flat plane still has area; give it a thin thickness for its normal.
      if (r.shape != Shape::Plane) return;
      // Only the copy used for the normals is changed; the model matrix drawn with keeps the plane
      // flat.
      m3[1] = glm::vec3(0, 1e-3f, 0);
      if (std::abs(glm::determinant(m3)) < 1e-15f) return;
    }
    // The inverse transpose keeps normals at right angles to their surface when the scale differs
    // between axes, where the plain matrix would tilt them.
    glm::mat3 n = glm::inverseTranspose(m3);
    glm::vec3 scale = glm::abs(tf.lossyScale());
    // The shape's size with the object's scale applied, sign removed. It uses the renderer's own
    // size, so a plane's forced height does not enter.
    glm::vec3 metric = r.size * scale;
    Gathered g;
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
    // With absolute values the columns add up to the furthest reach along each world axis. A unit
    // box turned 45 degrees about y gets an x extent of 0.5 * 0.707 * 2, about 0.707, instead of
    // 0.5.
    glm::mat3 a(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
    g.extent = a * glm::vec3(0.5f);
    int bucket = 0;
    if (r.shape == Shape::Capsule) {
      float h = std::max(metric.y, 1e-4f), radius = 0.5f * std::max(metric.x, metric.z);
      // A capsule 1 wide and 2 high has radius / h = 0.25, which is half of the largest proportion
      // and lands in bucket 32. Ones wider than high are held at the last bucket, and very thin
      // ones at bucket 1, so the mesh never gets a radius of 0. The floor on the height above
      // prevents a division by zero.
      bucket = std::clamp(static_cast<int>(std::lround(radius / h / 0.5f * kCapsuleBuckets)), 1, kCapsuleBuckets);
    }
    // An alpha just under 1 still counts as opaque, so a rounding error does not move a mesh to
    // the blended batches and out of the shadow map.
    g.key = batchKey(r.shape, textureId(r.texture), r.color.a < 0.999f, bucket);
    g.only = r.cameras.empty() ? nullptr : &r.cameras;
    gathered.push_back(g);
  }

  // Sorts what the frustum sees into batches and uploads their instances. The shadow pass (no `view`)
  // leaves out the renderers that only some cameras draw.
  void cull(const Frustum& f, bool withTransparent, const View* view) {
    // The order list and the upload list stay in step: entry i of one describes instance i of the
    // other, which is what lets drawBatches() use its position in the list as the buffer offset.
    order.clear();
    for (uint32_t i = 0; i < gathered.size(); ++i) {
      const Gathered& g = gathered[i];
      // The shadow pass asks for opaque meshes only, so see-through ones cast no shadow.
      if (!withTransparent && keyTransparent(g.key)) continue;
      if (g.only && (!view || !seenByCamera(*g.only, view->camera))) continue;
      if (f.sees(g.center, g.extent)) order.push_back({g.key, i});
    }
    // Opaque batches first (the see-through bit is above shape and texture), then see-through ones.
    std::sort(order.begin(), order.end(), [](auto a, auto b) {
      // The see-through bit lies below the bucket in the key, so sorting by key alone would put an
      // opaque capsule in bucket 32 (16384) after a see-through box (256). Raising the bit to
      // position 32 puts it above the rest. Ties go by gathered index, so blended instances draw
      // in the same order in each tile of a picture.
      uint64_t ka = (uint64_t{keyTransparent(a.first)} << 32) | a.first;
      uint64_t kb = (uint64_t{keyTransparent(b.first)} << 32) | b.first;
      return ka != kb ? ka < kb : a.second < b.second;
    });
    upload.clear();
    for (auto [k, i] : order) upload.push_back(gathered[i].data);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Giving the buffer new storage each time lets the driver keep the old contents for draws
    // still in flight, such as the previous view's, rather than wait for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(MeshInstance)), upload.data(),
                 GL_STREAM_DRAW);
  }

  // Draws the culled batches; `texLoc` < 0 for the shadow pass.
  void drawBatches(GLint texLoc, RenderStats& stats) {
    // Equal keys lie next to each other after the sort, so each run from i to j becomes one
    // instanced draw.
    size_t i = 0;
    bool blending = false;
    while (i < order.size()) {
      uint32_t key = order[i].first;
      size_t j = i;
      while (j < order.size() && order[j].first == key) ++j;
      if (texLoc >= 0) {
        bool see = keyTransparent(key);
        // Opaque batches come first, so blending is switched on at most once per call and needs no
        // way back inside the loop. See-through meshes test depth but do not write it, so they do
        // not hide what is drawn behind them later.
        if (see != blending) {
          blending = see;
          if (see) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
          }
        }
        glUniform1i(texLoc, keyTexture(key));
      }
      // Fetched before anything is bound, because building a new capsule mesh changes both the
      // vertex array and the array buffer bindings.
      GpuMesh& m = meshFor(key);
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      pointInstances(i);
      glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
      ++stats.drawCalls;
      stats.instances += static_cast<int>(j - i);
      i = j;
    }
    // Depth writes must be back on before the next view, since glClear leaves the depth buffer
    // alone while they are masked off.
    if (blending) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// Needs a current GL context and must succeed before render(). It stops at the first failure and
// leaves what it has made for shutdown() to free, which passes over names that are still 0.
bool GlRenderer::init(std::string& error) {
  Impl& d = *impl_;
  const std::string header = glslHeader();
  std::string lit = shaders::kLightingCommon;
  d.meshProg = linkProgram(header, shaders::kMeshVertex, lit + shaders::kMeshFragment, error);
  if (!d.meshProg) return false;
  d.depthProg = linkProgram(header, shaders::kDepthVertex, shaders::kDepthFragment, error);
  if (!d.depthProg) return false;
  d.skyProg = linkProgram(header, shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!d.skyProg) return false;
  d.spriteProg = linkProgram(header, shaders::kSpriteVertex, lit + shaders::kSpriteFragment, error);
  if (!d.spriteProg) return false;

  glGenBuffers(1, &d.instanceVbo);
  for (Shape s : {Shape::Box, Shape::Plane, Shape::Cylinder, Shape::Sphere, Shape::Capsule})
    d.shapes[static_cast<int>(s)] = d.makeMesh(buildShape(s));

  // Sprites: one quad, instanced.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &d.spriteVao);
  glGenBuffers(1, &d.spriteQuad);
  glGenBuffers(1, &d.spriteVbo);
  glBindVertexArray(d.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.spriteQuad);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // Centre, size and colour advance once per sprite, while attribute 0 walks the quad's six
  // corners. Their pointers are set when drawing, for each run of one sprite kind.
  for (GLuint loc = 1; loc <= 3; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  // The sky triangle has no vertex data, but a core profile context refuses to draw without some
  // vertex array bound.
  glGenVertexArrays(1, &d.emptyVao);

  // The sun's shadow map.
  glGenTextures(1, &d.shadowTex);
  glBindTexture(GL_TEXTURE_2D, d.shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes lookups return the result of a depth comparison instead of the depth itself. Together
  // with linear filtering, neighbouring results are blended, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &d.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.shadowTex, 0);
  // The framebuffer has depth only. Without naming no colour buffer for drawing and reading,
  // desktop GL may call it incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map's framebuffer is not complete";
    return false;
  }
  return true;
}

// The context must be current. Names are set back to 0 as they are freed, so a second call does
// nothing and a call after a failed init() frees just what was made.
void GlRenderer::shutdown() {
  Impl& d = *impl_;
  auto freeMesh = [](GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = {};
  };
  for (GpuMesh& m : d.shapes) freeMesh(m);
  for (auto& [b, m] : d.capsules) freeMesh(m);
  d.capsules.clear();
  for (GLuint* p : {&d.meshProg, &d.depthProg, &d.skyProg, &d.spriteProg})
    if (*p) glDeleteProgram(*p), *p = 0;
  for (GLuint* b : {&d.instanceVbo, &d.spriteVbo, &d.spriteQuad})
    if (*b) glDeleteBuffers(1, b), *b = 0;
  for (GLuint* v : {&d.spriteVao, &d.emptyVao})
    if (*v) glDeleteVertexArrays(1, v), *v = 0;
  if (d.shadowFbo) glDeleteFramebuffers(1, &d.shadowFbo), d.shadowFbo = 0;
  if (d.shadowTex) glDeleteTextures(1, &d.shadowTex), d.shadowTex = 0;
}

void GlRenderer::render(Scene& scene, const RenderTarget& target, float seconds) {
  Impl& d = *impl_;
  stats_ = {};
  GLint boundFbo = 0;
  // The caller chooses where the picture goes, so the binding is remembered and put back after the
  // shadow pass has switched to its own framebuffer.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFbo);

  d.gather(scene);
  const glm::vec2 full{static_cast<float>(target.width), static_cast<float>(target.height)};
  const glm::vec4 tile{static_cast<float>(target.tileX), static_cast<float>(target.tileY),
                       static_cast<float>(target.tileW), static_cast<float>(target.tileH)};

  RenderSettings defaults;
  const RenderSettings* rs = RenderSettings::of(scene);
  if (!rs) rs = &defaults;
  Light* sun = Light::sun(scene);
  // A scene without a sun gets a default one that shines downwards at a slant and casts shadows.
  glm::vec3 lightDir = sun ? glm::normalize(sun->direction()) : glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
  glm::vec3 sunColor = sun ? glm::vec3(sun->color) * sun->intensity : glm::vec3(1.0f, 0.96f, 0.88f);
  bool shadows = sun ? sun->shadows : true;

  // State is set in full rather than assumed, as other code may draw in the same context. The
  // masks matter even to the clear below, which obeys them and the scissor test.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, target.tileW, target.tileH);
  // Covers the parts of the tile that no camera draws to.
  glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The shadow map follows the main camera (else the first one), the same for every tile of a picture.
  d.makeViews(scene, full);
  const View* focusView = nullptr;
  for (const View& v : d.views)
    if (v.main) focusView = &v;
  if (!focusView && !d.views.empty()) focusView = &d.views.front();
  glm::mat4 lightViewProj(1.0f);
  // Later tiles reuse the texture as it stands, with the matrix and switch it was made with, so
  // shadows match across the seams and are drawn once per picture.
  if (target.keepShadowMap) {
    lightViewProj = d.lastLightViewProj;
    shadows = d.lastShadows;
  } else if (shadows && focusView) {
    // The centre lies 35 metres ahead of the eye, so more of the map goes to what the camera faces
    // than to what is behind it.
    glm::vec3 focus = focusView->eye + focusView->forward * (kShadowHalfExtent * 0.5f);
    // A light shining almost straight down would be parallel to the usual up vector and give
    // lookAt a degenerate basis.
    glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light stands 300 metres back from the focus. With the depth range of 1 to 700 below,
    // casters up to 299 metres towards the sun and surfaces up to 400 metres beyond the focus are
    // covered.
    glm::mat4 view = glm::lookAtLH(focus - lightDir * 300.0f, focus, up);
    // Snap to whole shadow texels so the edges do not crawl as the camera moves.
    float texel = 2.0f * kShadowHalfExtent / kShadowSize;
    glm::vec4 o = view * glm::vec4(focus, 1.0f);
    glm::vec2 snap = glm::vec2(o) - glm::floor(glm::vec2(o) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(-snap, 0.0f)) * view;
    lightViewProj =
        glm::orthoLH_NO(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 700.0f) *
        view;
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(d.depthProg);
    setMat4(d.depthProg, "uViewProj", lightViewProj);
    // Culled by the light's volume, not the camera's, because something outside the view can still
    // throw a shadow into it.
    d.cull(Frustum(lightViewProj), false, nullptr);
    d.drawBatches(-1, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFbo));
    glViewport(0, 0, target.tileW, target.tileH);
  } else {
    // No map was drawn, so the mesh shader must be told not to use the texture's old contents.
    shadows = false;
  }
  d.lastLightViewProj = lightViewProj;
  d.lastShadows = shadows;

  glm::vec3 towardsSun = -lightDir;
  glEnable(GL_SCISSOR_TEST);
  for (const View& v : d.views) {
    const glm::vec4 camRect = v.rect;
    // The part of the camera's rectangle that falls in this tile, still in pixels of the whole
    // picture.
    float x0 = std::max(camRect.x, tile.x), y0 = std::max(camRect.y, tile.y);
    float x1 = std::min(camRect.x + camRect.z, tile.x + tile.z), y1 = std::min(camRect.y + camRect.w, tile.y + tile.w);
    // Whole pixels: camera rectangles are rounded to pixels the same way in every tile.
    x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
    if (x1 <= x0 || y1 <= y0) continue;
    ++stats_.cameras;
    glm::vec4 part{x0, y0, x1 - x0, y1 - y0};
    // From picture pixels to the tile's own: a camera starting at x = 5000 in a tile starting at
    // 4096 is drawn from x = 904.
    GLint vx = static_cast<GLint>(x0 - tile.x), vy = static_cast<GLint>(y0 - tile.y);
    glViewport(vx, vy, static_cast<GLsizei>(part.z), static_cast<GLsizei>(part.w));
    // glClear ignores the viewport, so the scissor is what keeps one camera's clear from wiping
    // its neighbours.
    glScissor(vx, vy, static_cast<GLsizei>(part.z), static_cast<GLsizei>(part.w));
    // Narrows the projection to this part of the camera's rectangle, so that tiles drawn
    // separately join up as one view.
    glm::mat4 proj = subRectProjection(v.projection, camRect, part);
    glm::mat4 viewProj = proj * v.view;
    glm::vec3 eye = v.eye;

    if (v.clearColor) {
      glm::vec4 bg = v.background;
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (v.drawSky) {
        glUseProgram(d.skyProg);
        setMat4(d.skyProg, "uInvViewProj", glm::inverse(viewProj));
        setVec3(d.skyProg, "uSunDir", towardsSun);
        setVec3(d.skyProg, "uSky", glm::vec3(rs->skyColor));
        setVec3(d.skyProg, "uHorizon", glm::vec3(rs->horizonColor));
        setVec3(d.skyProg, "uGround", glm::vec3(rs->groundColor));
        setVec3(d.skyProg, "uSunColor", sunColor);
        glUniform1f(glGetUniformLocation(d.skyProg, "uTime"), seconds);
        // The sky leaves the depth buffer at its cleared value, so meshes at any distance draw
        // over it.
        glDepthMask(GL_FALSE);
        glBindVertexArray(d.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        ++stats_.drawCalls;
      }
    } else {
      // The picture so far is kept and only depth is cleared, so this camera draws over the
      // earlier ones without being hidden by their geometry. It gets no sky, which would cover
      // them.
      glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Sets what the mesh and sprite programs share. It also makes the program current, so it has
    // to come before the uniforms set for one program alone.
    auto lighting = [&](GLuint p) {
      glUseProgram(p);
      setMat4(p, "uViewProj", viewProj);
      setVec3(p, "uSunDir", towardsSun);
      setVec3(p, "uSunColor", sunColor);
      setVec3(p, "uAmbSky", glm::vec3(rs->ambientColor) * 1.1f);
      setVec3(p, "uAmbGround", glm::vec3(rs->ambientColor) * 0.6f);
      setVec3(p, "uFogColor", glm::vec3(rs->horizonColor));
      // The third value switches fog on. Orthographic views go without.
      setVec3(p, "uFog", {rs->fogStart, rs->fogEnd, rs->fog && !v.orthographic ? 1.0f : 0.0f});
      setVec3(p, "uEye", eye);
      glUniform1f(glGetUniformLocation(p, "uTime"), seconds);
    };
    lighting(d.meshProg);
    setMat4(d.meshProg, "uLightViewProj", lightViewProj);
    glUniform1f(glGetUniformLocation(d.meshProg, "uShadowOn"), shadows ? 1.0f : 0.0f);
    glUniform1f(glGetUniformLocation(d.meshProg, "uTexel"), 1.0f / kShadowSize);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.shadowTex);
    glUniform1i(glGetUniformLocation(d.meshProg, "uShadow"), 0);
    // Culled against the narrowed projection, so each tile uploads and draws only the instances
    // that reach into it.
    d.cull(Frustum(viewProj), true, &v);
    d.drawBatches(glGetUniformLocation(d.meshProg, "uTex"), stats_);

    // Sprites face the camera: their corners run along its right and up axes.
    if (!d.sprites.empty()) {
      // Groups the sprites by kind so that each kind takes one draw call. Stable, so sprites of
      // one kind blend in the order they were gathered, and later views find the list already
      // sorted.
      std::stable_sort(d.sprites.begin(), d.sprites.end(),
                       [](const auto& a, const auto& b) { return a.sprite < b.sprite; });
      d.spriteUpload.clear();
      d.spriteIds.clear();
      for (const auto& s : d.sprites)
        if (!s.only || seenByCamera(*s.only, v.camera)) {
          // Both lists grow together, so an index into the kinds is also an index into the
          // uploaded instances. If this camera sees no sprites they stay empty and the loop below
          // draws nothing.
          d.spriteUpload.push_back(s.data);
          d.spriteIds.push_back(s.sprite);
        }
      lighting(d.spriteProg);
      setVec3(d.spriteProg, "uRight", v.right);
      setVec3(d.spriteProg, "uUp", v.up);
      glBindVertexArray(d.spriteVao);
      glBindBuffer(GL_ARRAY_BUFFER, d.spriteVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.spriteUpload.size() * sizeof(SpriteInstance)),
                   d.spriteUpload.data(), GL_STREAM_DRAW);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Meshes still hide sprites through the depth test, but sprites leave no depth, so the clear
      // corners of one do not cut holes in another.
      glDepthMask(GL_FALSE);
      GLint spriteLoc = glGetUniformLocation(d.spriteProg, "uSprite");
      size_t i = 0;
      while (i < d.spriteIds.size()) {
        size_t j = i;
        while (j < d.spriteIds.size() && d.spriteIds[j] == d.spriteIds[i]) ++j;
        // As with meshes, the run is picked by its byte offset in the buffer, since the draw
        // itself counts instances from 0.
        const char* base = reinterpret_cast<const char*>(i * sizeof(SpriteInstance));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                              base + offsetof(SpriteInstance, center));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance), base + offsetof(SpriteInstance, size));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance), base + offsetof(SpriteInstance, color));
        glUniform1i(spriteLoc, d.spriteIds[i]);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(j - i);
        i = j;
      }
      // Put back for the next view, whose depth clear and opaque meshes need depth writes and no
      // blending.
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      glBindVertexArray(0);
    }
  }
  // Scissoring is switched off so that clears after this call are not confined to the last
  // camera's rectangle.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, target.tileW, target.tileH);
  glUseProgram(0);
}

}  // namespace hc
