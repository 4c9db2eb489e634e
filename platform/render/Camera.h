#pragma once
// A camera: what part of the world is seen, and where on the screen it is drawn. Several cameras draw in
// one frame in the order of their depth (the minimap camera draws into a corner over the main view).
// The main camera is the first enabled camera on an active object tagged "MainCamera".
//
// Projections follow the left-handed world: the camera looks along its object's +z, +x is to the right of
// the picture and +y up. Screen points are pixels with the origin at the bottom-left corner of the screen;
// viewport points are 0..1 across the camera's own rectangle; in both, z is the distance in front of the
// camera along its view direction (negative behind it).
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class Scene;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, w, h as fractions of the screen, from the bottom-left
  float depth = 0.0f;                      // lower depths draw first
  bool orthographic = false;
  float orthographicSize = 5.0f;                      // half the view's height in world units, when orthographic
  bool clearColor = true;                             // false: draw over what earlier cameras drew (depth is cleared)
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};  // cleared to when clearColor and no sky is drawn
  bool drawSky = true;

  // The main camera of a scene, or null.
  static Camera* main(Scene& scene);

  // Projections on the engine's screen (the window's, or the notional one headless).
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  glm::vec3 worldToViewportPoint(glm::vec3 world) const;
  // The ray from the camera through a screen point (pixels from the bottom-left).
  Ray screenPointToRay(glm::vec2 screenPoint) const;

  // The same on a given screen size (tests and off-screen captures).
  glm::vec3 worldToScreenPoint(glm::vec3 world, glm::vec2 screen) const;
  glm::vec3 worldToViewportPoint(glm::vec3 world, glm::vec2 screen) const;
  Ray screenPointToRay(glm::vec2 screenPoint, glm::vec2 screen) const;

  // The camera's rectangle on that screen, in pixels from the bottom-left (x, y, w, h).
  glm::vec4 pixelRect(glm::vec2 screen) const;
  float aspect(glm::vec2 screen) const;
  glm::mat4 viewMatrix() const;
  // Left-handed clip space with depth -1..1 (OpenGL's convention).
  glm::mat4 projectionMatrix(float aspect) const;

  static void describe(TypeBuilder<Camera>& t);
};

// Whether a renderer whose camera list is `only` is drawn by `camera`: an empty list means every camera; a
// listed camera that is gone no longer draws it, and null (no camera at all) draws only unlisted ones.
bool seenByCamera(const std::vector<Handle<Camera>>& only, const Camera* camera);

// The projection that draws the sub-rectangle `part` of a camera's rectangle `whole` (both x, y, w, h in
// pixels) as if it were the whole view: the tiles of a picture larger than any framebuffer then fit
// together exactly. Depth is left as it was.
glm::mat4 subRectProjection(const glm::mat4& projection, glm::vec4 whole, glm::vec4 part);

}  // namespace hc
