/*
 * Turns a scene into one framebuffer of picture, either the whole picture or a single tile of it.
 * render gathers the scene once, settles the light into a Lighting record, and stops there if the
 * caller already holds the same picture. Otherwise it draws the shadow map where one is needed,
 * then takes each view in turn: prepareView picks, drawView draws. The batch drawer and the sprite
 * vectors are shared by the passes, so one pass must be drawn before the next is prepared. init
 * has to succeed before the first render, with the GL context current for both.
 */
#include "platform/window/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/BatchDrawer.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlShaders.h"
#include "platform/window/InsetViews.h"
#include "platform/window/RenderGather.h"

namespace hc {

namespace {

constexpr int kShadowSizeHigh = 2048;
// The shadowed square is thus 140 m across. At 2048 texels a side one texel covers 140 / 2048,
// about 7 cm; at 256 it covers about 55 cm, so a larger extent gains reach at the price of coarser
// edges.
constexpr float kShadowHalfExtent = 70.0f;  // metres around the view's focus that cast and take shadows

// glUniform calls write to the program in use, so p must be current already. A name the program
// lacks, or that its linker dropped as unused, gives location -1, which OpenGL ignores;
// useLighting relies on that when it feeds one set of uniforms to both the mesh and the sprite
// program.
void setVec3(GLuint p, const char* name, glm::vec3 v) {
  glUniform3fv(glGetUniformLocation(p, name), 1, glm::value_ptr(v));
}
void setMat4(GLuint p, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(p, name), 1, GL_FALSE, glm::value_ptr(m));
}

// What every view of one frame shares: the air, the sun and its shadow map.
struct Lighting {
  // Borrowed: points at the scene's settings or at a default object on render's stack, so a
  // Lighting must not outlive the render call that filled it.
  const RenderSettings* rs = nullptr;
  glm::vec3 towardsSun{0, 1, 0}, sunColor{1.0f};
  bool shadows = false;
  glm::mat4 lightViewProj{1.0f};
  float seconds = 0.0f;
};

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProg = 0, depthProg = 0, skyProg = 0, spriteProg = 0;
  GLuint spriteVbo = 0, spriteVao = 0, spriteQuad = 0, emptyVao = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = kShadowSizeHigh;  // texels a side; 0: no shadows
  bool softShadows = true;
  glm::mat4 lastLightViewProj{1.0f};
  bool lastShadows = false;
  SceneGather gathered;
  BatchDrawer batches;
  InsetViews insets;
  std::vector<SpriteInstance> spriteUpload;  // this view's sprites, reused every frame
  std::vector<int> spriteIds;                // the sprite of each uploaded instance

  void drawShadowMap(const View& focusView, glm::vec3 lightDir, GLuint boundFbo, const RenderTarget& target,
                     Lighting& light, RenderStats& stats);
  // Picks the view's shapes and sprites and uploads them; returns a digest of what it will draw.
  uint64_t prepareView(const View& v, const glm::mat4& viewProj, glm::vec4 camRect, const Lighting& light,
                       RenderStats& stats);
  // Draws what prepareView picked into the bound framebuffer's viewport.
  void drawView(const View& v, const glm::mat4& viewProj, const Lighting& light, RenderStats& stats);
  void useLighting(GLuint p, const View& v, const glm::mat4& viewProj, const Lighting& light);
  void drawSprites(const View& v, const glm::mat4& viewProj, const Lighting& light, RenderStats& stats);
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Frees the Impl but not the GL names it stores as plain numbers; shutdown has to run first, while
// the context is still current. The definition sits here because unique_ptr needs the complete
// Impl type to delete it.
GlRenderer::~GlRenderer() = default;

// Stops at the first part that fails and leaves what was made before it in place for shutdown,
// which passes over program, buffer and texture names that are still 0. The lighting source goes
// in front of the mesh and sprite fragment sources because both call its functions.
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
  if (!d.insets.init(error)) return false;
  d.batches.init();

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
  // Attributes 1 to 3 (centre, size, colour) advance once per instance, not per vertex. Their
  // pointers are left unset here, because drawSprites points them at a different offset for each
  // run of sprites.
  for (GLuint loc = 1; loc <= 3; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  glGenVertexArrays(1, &d.emptyVao);

  // The sun's shadow map.
  glGenTextures(1, &d.shadowTex);
  glBindTexture(GL_TEXTURE_2D, d.shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, d.shadowSize, d.shadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Comparison mode makes a look-up return the outcome of a test rather than a depth: 1 where the
  // given depth is at most the stored one (lit), 0 where it lies behind. With linear filtering the
  // driver may blend neighbouring outcomes, which softens the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &d.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.shadowTex, 0);
  // A depth-only framebuffer has to name no colour buffer for drawing or reading, or desktop
  // OpenGL 3.3 may report it incomplete.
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

void GlRenderer::shutdown() {
  Impl& d = *impl_;
  d.batches.release();
  d.insets.release();
  for (GLuint* p : {&d.meshProg, &d.depthProg, &d.skyProg, &d.spriteProg})
    if (*p) glDeleteProgram(*p), *p = 0;
  for (GLuint* b : {&d.spriteVbo, &d.spriteQuad})
    if (*b) glDeleteBuffers(1, b), *b = 0;
  for (GLuint* v : {&d.spriteVao, &d.emptyVao})
    if (*v) glDeleteVertexArrays(1, v), *v = 0;
  if (d.shadowFbo) glDeleteFramebuffers(1, &d.shadowFbo), d.shadowFbo = 0;
  if (d.shadowTex) glDeleteTextures(1, &d.shadowTex), d.shadowTex = 0;
}

// Zero or less turns shadows off; other sizes are held to 256..2048, so 100 becomes 256 and 4096
// becomes 2048. Before init there is no texture and only the number is stored. New storage has
// undefined contents, so the size must not change between the tiles of one picture, where later
// tiles reuse the map.
void GlRenderer::setShadowMapSize(int texels) {
  Impl& d = *impl_;
  texels = texels <= 0 ? 0 : std::clamp(texels, 256, kShadowSizeHigh);
  if (texels == d.shadowSize) return;
  // The texture keeps at least its smallest size, so the map always has a store to sample.
  if (texels > 0 && d.shadowTex) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, d.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  }
  d.shadowSize = texels;
}

int GlRenderer::shadowMapSize() const { return impl_->shadowSize; }

void GlRenderer::setSoftShadows(bool soft) { impl_->softShadows = soft; }

// Renders the scene's depth as the sun sees it and leaves the matching matrix in
// light.lightViewProj. The box is centred 35 m ahead of the eye, so more of the map falls in front
// of the camera than behind it. The light's viewpoint sits 300 m back from there, and with planes
// at 1 and 700 the box reaches from 299 m on the sun's side of the focus to 400 m past it.
void GlRenderer::Impl::drawShadowMap(const View& focusView, glm::vec3 lightDir, GLuint boundFbo,
                                     const RenderTarget& target, Lighting& light, RenderStats& stats) {
  glm::vec3 focus = focusView.eye + focusView.forward * (kShadowHalfExtent * 0.5f);
  // lookAt needs an up axis that is not parallel to the view, so Z takes over from Y when the sun
  // stands almost straight overhead.
  glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtLH(focus - lightDir * 300.0f, focus, up);
  // Snap to whole shadow texels so the edges do not crawl as the camera moves.
  const float texel = 2.0f * kShadowHalfExtent / static_cast<float>(shadowSize);
  glm::vec4 o = view * glm::vec4(focus, 1.0f);
  glm::vec2 snap = glm::vec2(o) - glm::floor(glm::vec2(o) / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), glm::vec3(-snap, 0.0f)) * view;
  light.lightViewProj =
      glm::orthoLH_NO(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 700.0f) *
      view;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Pushes the stored depths a little away from the sun so that a lit surface does not shade
  // itself; the mesh shader's bias adds to this. It is switched off again below, since it would
  // also shift the views' own depths.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProg);
  setMat4(depthProg, "uViewProj", light.lightViewProj);
  // Casters are the opaque shapes in the sun's box round the focus; one too small to darken half a texel
  // casts nothing that shows.
  CullRule rule;
  rule.withTransparent = false;
  rule.perspective = false;
  rule.pixelsPerUnit = 1.0f / texel;
  batches.prepare(gathered.meshes(), Frustum(light.lightViewProj), rule, stats);
  // The depth program has no texture uniform, hence -1, a location OpenGL ignores.
  batches.drawOpaque(-1, stats);
  stats.shadowPixels += static_cast<int64_t>(shadowSize) * shadowSize;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, boundFbo);
  glViewport(0, 0, target.tileW, target.tileH);
}

// Makes p the current program and loads what the mesh and sprite shaders share. The ambient
// colours go in unconverted because the mesh vertex shader linearises them after mixing sky and
// ground; the sun and fog colours are converted here, so a channel of 0.5 arrives as about 0.22.
// Fog is off for orthographic views, in step with prepareView, which sets no fog distance for
// them.
void GlRenderer::Impl::useLighting(GLuint p, const View& v, const glm::mat4& viewProj, const Lighting& light) {
  const RenderSettings& rs = *light.rs;
  glUseProgram(p);
  setMat4(p, "uViewProj", viewProj);
  setVec3(p, "uSunDir", light.towardsSun);
  // Colours are given as they look on screen; the shaders light in linear terms.
  auto linear = [](glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); };
  setVec3(p, "uSunLinear", linear(light.sunColor));
  setVec3(p, "uAmbSky", glm::vec3(rs.ambientColor) * 1.1f);
  setVec3(p, "uAmbGround", glm::vec3(rs.ambientColor) * 0.6f);
  setVec3(p, "uFogLinear", linear(glm::vec3(rs.horizonColor)));
  setVec3(p, "uFog", {rs.fogStart, rs.fogEnd, rs.fog && !v.orthographic ? 1.0f : 0.0f});
  setVec3(p, "uEye", v.eye);
  glUniform1f(glGetUniformLocation(p, "uTime"), light.seconds);
}

// The digest covers the matrix, the batches, the sprites and the light values listed at the end;
// render hands it to the inset views to tell whether a kept picture still holds. A new input that
// should redraw an inset has to be mixed in here.
uint64_t GlRenderer::Impl::prepareView(const View& v, const glm::mat4& viewProj, glm::vec4 camRect,
                                       const Lighting& light, RenderStats& stats) {
  CullRule rule;
  rule.view = &v;
  rule.eye = v.eye;
  rule.perspective = !v.orthographic;
  // Past the fog's end a shape is the fog's colour, which is the sky's at the horizon.
  rule.farDistance = light.rs->fog && !v.orthographic ? light.rs->fogEnd : 0.0f;
  // Pixels that one unit covers on screen, at distance 1 for a perspective view. An orthographic
  // view 40 units high has 0.05 in [1][1], so a rectangle 200 pixels high gives 0.05 * 200 * 0.5 =
  // 5. The camera's full rectangle is used, not the tile's part of it, so every tile measures
  // small shapes alike.
  rule.pixelsPerUnit = std::abs(v.projection[1][1]) * camRect.w * 0.5f;
  batches.prepare(gathered.meshes(), Frustum(viewProj), rule, stats);
  spriteUpload.clear();
  spriteIds.clear();
  for (const auto& s : gathered.sprites())
    if (!s.only || seenByCamera(*s.only, v.camera)) {
      spriteUpload.push_back(s.data);
      spriteIds.push_back(s.sprite);
    }
  uint64_t h = batches.digest(digestBytes(0, glm::value_ptr(viewProj), sizeof viewProj));
  h = digestBytes(h, spriteUpload.data(), spriteUpload.size() * sizeof(SpriteInstance));
  h = digestBytes(h, spriteIds.data(), spriteIds.size() * sizeof(int));
  const float air[] = {v.background.r,     v.background.g,           v.background.b,   light.towardsSun.x,
                       light.towardsSun.y, light.towardsSun.z,       light.sunColor.r, light.sunColor.g,
                       light.sunColor.b,   light.shadows ? 1.f : 0.f};
  return digestBytes(h, air, sizeof air);
}

void GlRenderer::Impl::drawView(const View& v, const glm::mat4& viewProj, const Lighting& light, RenderStats& stats) {
  const RenderSettings& rs = *light.rs;
  // Clears respect the scissor rectangle, so in the caller's framebuffer they touch only this
  // view's pixels. A view without clearColor clears depth alone, which lays it over the colours
  // already there.
  if (v.clearColor) {
    glClearColor(v.background.r, v.background.g, v.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  useLighting(meshProg, v, viewProj, light);
  setMat4(meshProg, "uLightViewProj", light.lightViewProj);
  glUniform1f(glGetUniformLocation(meshProg, "uShadowOn"), light.shadows ? 1.0f : 0.0f);
  glUniform1f(glGetUniformLocation(meshProg, "uTexel"), 1.0f / static_cast<float>(std::max(shadowSize, 1)));
  glUniform1i(glGetUniformLocation(meshProg, "uSoftShadows"), softShadows ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glUniform1i(glGetUniformLocation(meshProg, "uShadow"), 0);
  const GLint texLoc = glGetUniformLocation(meshProg, "uTex");
  batches.drawOpaque(texLoc, stats);

  // The sky goes behind the opaque shapes, so only the pixels they left uncovered pay for it.
  if (v.clearColor && v.drawSky) {
    glUseProgram(skyProg);
    setMat4(skyProg, "uInvViewProj", glm::inverse(viewProj));
    setVec3(skyProg, "uSunDir", light.towardsSun);
    setVec3(skyProg, "uSky", glm::vec3(rs.skyColor));
    setVec3(skyProg, "uHorizon", glm::vec3(rs.horizonColor));
    setVec3(skyProg, "uGround", glm::vec3(rs.groundColor));
    setVec3(skyProg, "uSunColor", light.sunColor);
    glUniform1f(glGetUniformLocation(skyProg, "uTime"), light.seconds);
    glDepthMask(GL_FALSE);
    // The sky's three corners come from gl_VertexID, but a core profile still needs some vertex
    // array bound to draw, so an empty one is used.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    ++stats.triangles;
  }
  // The sky pass changed the program; the mesh program still holds the uniforms set above.
  // Transparent shapes and sprites come after the sky so that they blend over it.
  glUseProgram(meshProg);
  batches.drawTransparent(texLoc, stats);
  drawSprites(v, viewProj, light, stats);
}

// Sprites face the camera: their corners run along its right and up axes.
void GlRenderer::Impl::drawSprites(const View& v, const glm::mat4& viewProj, const Lighting& light,
                                   RenderStats& stats) {
  if (spriteUpload.empty()) return;
  useLighting(spriteProg, v, viewProj, light);
  setVec3(spriteProg, "uRight", v.right);
  setVec3(spriteProg, "uUp", v.up);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteUpload.size() * sizeof(SpriteInstance)),
               spriteUpload.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  GLint spriteLoc = glGetUniformLocation(spriteProg, "uSprite");
  // Makes one instanced call per run of neighbouring sprites with the same id: ids 1, 1, 6, 6, 6
  // give a call of 2 and a call of 3. OpenGL 3.3 cannot start an instanced draw at a later
  // instance, so the attribute pointers move to byte i * sizeof(SpriteInstance) instead.
  size_t i = 0;
  while (i < spriteIds.size()) {
    size_t j = i;
    while (j < spriteIds.size() && spriteIds[j] == spriteIds[i]) ++j;
    const char* base = reinterpret_cast<const char*>(i * sizeof(SpriteInstance));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance), base + offsetof(SpriteInstance, center));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance), base + offsetof(SpriteInstance, size));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance), base + offsetof(SpriteInstance, color));
    glUniform1i(spriteLoc, spriteIds[i]);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(j - i));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(j - i);
    stats.triangles += 2 * static_cast<int64_t>(j - i);
    i = j;
  }
  glDisable(GL_BLEND);
  // Clearing depth obeys this mask too, so the next view's clear depends on it being on again.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

bool GlRenderer::render(Scene& scene, const RenderTarget& target, float seconds, uint64_t* kept) {
  Impl& d = *impl_;
  const glm::vec2 full{static_cast<float>(target.width), static_cast<float>(target.height)};
  const glm::vec4 tile{static_cast<float>(target.tileX), static_cast<float>(target.tileY),
                       static_cast<float>(target.tileW), static_cast<float>(target.tileH)};
  d.gathered.gather(scene, full);

  RenderSettings defaults;
  Lighting light;
  light.rs = RenderSettings::of(scene);
  if (!light.rs) light.rs = &defaults;
  light.seconds = seconds;
  const RenderSettings& rs = *light.rs;
  Light* sun = Light::sun(scene);
  glm::vec3 lightDir = sun ? glm::normalize(sun->direction()) : glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
  light.sunColor = sun ? glm::vec3(sun->color) * sun->intensity : glm::vec3(1.0f, 0.96f, 0.88f);
  light.towardsSun = -lightDir;
  light.shadows = (sun ? sun->shadows : true) && d.shadowSize > 0;

  // The picture is known by everything it is drawn from; a caller that kept the same one needs no other.
  if (kept) {
    // The comparison comes before the GL calls below, so a kept picture leaves the bound
    // framebuffer untouched.
    uint64_t digest = d.gathered.digest();
    const float air[] = {rs.skyColor.r,
                         rs.skyColor.g,
                         rs.skyColor.b,
                         rs.horizonColor.r,
                         rs.horizonColor.g,
                         rs.horizonColor.b,
                         rs.groundColor.r,
                         rs.groundColor.g,
                         rs.groundColor.b,
                         rs.ambientColor.r,
                         rs.ambientColor.g,
                         rs.ambientColor.b,
                         rs.fogStart,
                         rs.fogEnd,
                         rs.fog ? 1.f : 0.f,
                         lightDir.x,
                         lightDir.y,
                         lightDir.z,
                         light.sunColor.r,
                         light.sunColor.g,
                         light.sunColor.b,
                         light.shadows ? 1.f : 0.f,
                         float(d.shadowSize),
                         d.softShadows ? 1.f : 0.f,
                         full.x,
                         full.y,
                         tile.x,
                         tile.y,
                         tile.z,
                         tile.w};
    digest = digestBytes(digest, air, sizeof air) | 1u;  // never 0, which keeps nothing
    if (digest == *kept) {
      stats_ = {};
      stats_.kept = true;
      return false;
    }
    *kept = digest;
  }

  stats_ = {};
  GLint boundFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFbo);
  // State left by others, such as the user interface, is set rather than assumed. Masks and
  // scissor come before the clear because either would limit it; pixels that no camera covers keep
  // this dark grey.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, target.tileW, target.tileH);
  glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The shadow map follows the main camera (else the first one), the same for every tile of a picture.
  const std::vector<View>& views = d.gathered.views();
  const View* focusView = nullptr;
  // There is no break, so with several main views the last in the list wins.
  for (const View& v : views)
    if (v.main) focusView = &v;
  if (!focusView && !views.empty()) focusView = &views.front();
  // Valid only after a tile drawn without keepShadowMap for the same scene state: the matrix, the
  // flag and the texture's contents all come from that pass.
  if (target.keepShadowMap) {
    light.lightViewProj = d.lastLightViewProj;
    light.shadows = d.lastShadows;
  } else if (light.shadows && focusView) {
    d.drawShadowMap(*focusView, lightDir, static_cast<GLuint>(boundFbo), target, light, stats_);
  } else {
    light.shadows = false;
  }
  d.lastLightViewProj = light.lightViewProj;
  d.lastShadows = light.shadows;

  const bool whole = target.isWhole();
  glEnable(GL_SCISSOR_TEST);
  // Take a 400 x 400 camera rectangle at (1500, 300) and a 1920 x 256 tile at (0, 256). They
  // overlap from (1500, 300) to (1900, 512), so part is 400 x 212 and the viewport starts at
  // (1500, 44) within the tile. A camera that misses the tile is skipped.
  for (const View& v : views) {
    const glm::vec4 camRect = v.rect;
    float x0 = std::max(camRect.x, tile.x), y0 = std::max(camRect.y, tile.y);
    float x1 = std::min(camRect.x + camRect.z, tile.x + tile.z), y1 = std::min(camRect.y + camRect.w, tile.y + tile.w);
    // Whole pixels: camera rectangles are rounded to pixels the same way in every tile.
    x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
    if (x1 <= x0 || y1 <= y0) continue;
    ++stats_.cameras;
    glm::vec4 part{x0, y0, x1 - x0, y1 - y0};
    stats_.pixels += static_cast<int64_t>(part.z) * static_cast<int64_t>(part.w);
    const GLint vx = static_cast<GLint>(x0 - tile.x), vy = static_cast<GLint>(y0 - tile.y);
    const auto vw = static_cast<GLsizei>(part.z), vh = static_cast<GLsizei>(part.w);
    glm::mat4 viewProj = subRectProjection(v.projection, camRect, part) * v.view;
    const uint64_t digest = d.prepareView(v, viewProj, camRect, light, stats_);
    // Kept insets serve whole pictures only; in tiles a small view is drawn directly like any
    // other. begin decides whether the inset's picture needs drawing again, and show puts it into
    // the caller's framebuffer either way.
    if (whole && InsetViews::isInset(v, full)) {
      if (d.insets.begin(v.camera, vw, vh, digest, seconds))
        d.drawView(v, viewProj, light, stats_);
      else
        ++stats_.insetsKept;
      d.insets.show(v.camera, static_cast<GLuint>(boundFbo), vx, vy, vw, vh);
      continue;
    }
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    d.drawView(v, viewProj, light, stats_);
  }
  if (whole) d.insets.endFrame();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, target.tileW, target.tileH);
  glUseProgram(0);
  return true;
}

}  // namespace hc
