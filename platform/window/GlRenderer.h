#pragma once
// Draws a scene with OpenGL 3.3 (shaders kept to what OpenGL ES 3.0 also runs): every enabled camera in
// order of depth, each into its rectangle of the screen, with the sun's shadow map, a sky, distance fog,
// procedurally textured shapes drawn instanced by shape and texture, camera-facing sprites, and the live
// particles of the scene's emitters as soft round sprites.
//
// A frame may be drawn whole or one tile at a time: a Target names the whole picture's size and the part
// of it the bound framebuffer holds, so captures far larger than any framebuffer come out seamless.
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/render/Camera.h"

namespace hc {

class Scene;
class Camera;

struct RenderTarget {
  int width = 0, height = 0;  // the whole picture, pixels
  int tileX = 0, tileY = 0;   // the bound framebuffer's part of it, from the bottom-left
  int tileW = 0, tileH = 0;
  bool keepShadowMap = false;  // a further tile of the same picture: the sun's shadow map still holds
  static RenderTarget whole(int w, int h) { return {w, h, 0, 0, w, h}; }
};

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int cameras = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current GL context. False, with the reason, when the shaders do not build.
  bool init(std::string& error);
  void shutdown();
  void render(Scene& scene, const RenderTarget& target, float seconds);
  // The sun's shadow map, texels a side (256 to 2048; 0 draws no shadows). Needs the context current.
  void setShadowMapSize(int texels);
  int shadowMapSize() const;
  const RenderStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace hc
