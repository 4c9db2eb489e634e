#pragma once
// Draws a scene with OpenGL 3.3 (shaders kept to what OpenGL ES 3.0 also runs): every enabled camera in
// order of depth, each into its rectangle of the screen, with the sun's shadow map, a sky, distance fog,
// procedurally textured shapes drawn instanced by shape and texture, camera-facing sprites, and the live
// particles of the scene's emitters as soft round sprites. Its rooms:
//   RenderGather  what the scene shows this frame (shapes, sprites, views), read once for every pass;
//   BatchDrawer   one pass's culling (view, fog's far distance, sub-pixel shapes), batches and draw calls;
//   InsetViews    the small views (the minimap), kept as pictures of their own and drawn again on change;
//   GlRenderer    the frame: the shadow pass, then each view's sky, shapes and sprites.
//
// A frame may be drawn whole or one tile at a time: a Target names the whole picture's size and the part
// of it the bound framebuffer holds, so captures far larger than any framebuffer come out seamless.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/FrameStats.h"

namespace hc {

class Scene;

struct RenderTarget {
  int width = 0, height = 0;  // the whole picture, pixels
  int tileX = 0, tileY = 0;   // the bound framebuffer's part of it, from the bottom-left
  int tileW = 0, tileH = 0;
  bool keepShadowMap = false;  // a further tile of the same picture: the sun's shadow map still holds
  static RenderTarget whole(int w, int h) { return {w, h, 0, 0, w, h}; }
  bool isWhole() const { return tileX == 0 && tileY == 0 && tileW == width && tileH == height; }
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
  // Draws the scene into the bound framebuffer. With `kept`: unless the picture would be the one whose digest
  // `*kept` holds, when nothing is drawn and false returned (the caller shows the picture it kept);
  // otherwise `*kept` becomes this picture's digest.
  bool render(Scene& scene, const RenderTarget& target, float seconds, uint64_t* kept = nullptr);
  // The sun's shadow map, texels a side (256 to 2048; 0 draws no shadows). Needs the context current.
  void setShadowMapSize(int texels);
  int shadowMapSize() const;
  // The shadow's edge: filtered over 3 x 3 texels (soft), or one filtered look-up (cheap).
  void setSoftShadows(bool soft);
  const RenderStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace hc
