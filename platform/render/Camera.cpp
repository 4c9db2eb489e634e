/*
 * Finds a scene's main camera and converts between world, viewport and screen positions. The
 * conversions share pixelRect, the part of the camera's rectangle that lies on the screen: its
 * aspect shapes the projection, and its corner and size place the result in pixels. World points
 * pass through the view and projection matrices into that rectangle; rays go the other way through
 * the inverse. The overloads without a screen size take it from the engine's Screen.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"

namespace hc {

namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";

// Accepts null so that a tag search that found nothing can be passed straight in.
Camera* enabledCamera(Object* o) {
  if (!o) return nullptr;
  for (Camera* c : o->getAll<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}
}  // namespace

Camera* Camera::main(Scene& scene) {
  // The first tagged object nearly always carries the camera; only look further when it does not.
  if (Camera* c = enabledCamera(scene.findWithTag(kMainCameraTag))) return c;
  for (Object* o : scene.findAllWithTag(kMainCameraTag))
    if (Camera* c = enabledCamera(o)) return c;
  return nullptr;
}

bool seenByCamera(const std::vector<Handle<Camera>>& only, const Camera* camera) {
  if (only.empty()) return true;
  if (!camera) return false;
  for (const Handle<Camera>& h : only)
    if (h.get() == camera) return true;
  return false;
}

glm::vec4 Camera::pixelRect(glm::vec2 screen) const {
  // Clamp to the screen, as a rectangle hanging over the edge is drawn only where it is on the screen.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  // The far edge is clamped by itself, so an overhang shortens the rectangle instead of shifting
  // it: x 0.75 and width 0.5 on a screen 800 wide give x 600 and width 200.
  float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
  return {x0 * screen.x, y0 * screen.y, (x1 - x0) * screen.x, (y1 - y0) * screen.y};
}

float Camera::aspect(glm::vec2 screen) const {
  glm::vec4 r = pixelRect(screen);
  // A rectangle without height yields 1, which avoids dividing by zero.
  return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  glm::quat q = t.rotation();
  // The up vector turns with the camera, so it stays at right angles to the view direction even
  // when looking straight up or down.
  return glm::lookAtLH(eye, eye + q * glm::vec3(0, 0, 1), q * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  // A near plane at 0 or a far plane equal to the near one would break the projection's divisions,
  // hence the small floor and gap.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    // The size is half the height: 5 at an aspect of 2 shows 10 units high by 20 wide.
    float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-2f, 179.0f)), aspect, n, f);
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world, glm::vec2 screen) const {
  glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix(aspect(screen)) * view;
  // A point in the camera's own plane has no picture position; keep the division finite.
  float w = orthographic ? 1.0f : (std::abs(clip.w) < 1e-6f ? std::copysign(1e-6f, clip.w) : clip.w);
  // The z is the view-space distance, not clip depth. In perspective a point behind the camera has
  // a negative w and comes out mirrored, so callers must check the sign of z before using x and y.
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, glm::vec2 screen) const {
  glm::vec3 v = worldToViewportPoint(world, screen);
  glm::vec4 r = pixelRect(screen);
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Ray Camera::screenPointToRay(glm::vec2 p, glm::vec2 screen) const {
  glm::vec4 r = pixelRect(screen);
  // Maps pixels to -1..1 across the rectangle: pixel 600 in one 800 wide starting at 0 gives 0.5.
  // An empty rectangle falls back to the centre.
  float nx = r.z > 0 ? (p.x - r.x) / r.z * 2.0f - 1.0f : 0.0f;
  float ny = r.w > 0 ? (p.y - r.y) / r.w * 2.0f - 1.0f : 0.0f;
  glm::mat4 inv = glm::inverse(projectionMatrix(aspect(screen)) * viewMatrix());
  // Takes the same picture point on the near and far planes back into the world. The ray therefore
  // starts on the near plane, not at the eye, and this works for orthographic cameras too.
  glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f), b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
  glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  return worldToScreenPoint(world, Screen::of(engine()).size());
}
glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
  return worldToViewportPoint(world, Screen::of(engine()).size());
}
Ray Camera::screenPointToRay(glm::vec2 p) const { return screenPointToRay(p, Screen::of(engine()).size()); }

glm::mat4 subRectProjection(const glm::mat4& projection, glm::vec4 whole, glm::vec4 part) {
  if (whole.z <= 0 || whole.w <= 0 || part.z <= 0 || part.w <= 0) return projection;
  float nx0 = 2.0f * (part.x - whole.x) / whole.z - 1.0f, nx1 = 2.0f * (part.x + part.z - whole.x) / whole.z - 1.0f;
  float ny0 = 2.0f * (part.y - whole.y) / whole.w - 1.0f, ny1 = 2.0f * (part.y + part.w - whole.y) / whole.w - 1.0f;
  glm::mat4 m(1.0f);
  // Stretches the part's range to -1..1. For the right half of the whole, nx0 = 0 and nx1 = 1 give
  // scale 2 and shift -1, so 0 goes to -1 and 1 stays 1. The shift sits in the last column, is
  // multiplied by w, and so survives the perspective divide.
  m[0][0] = 2.0f / (nx1 - nx0);
  m[3][0] = -(nx0 + nx1) / (nx1 - nx0);
  m[1][1] = 2.0f / (ny1 - ny0);
  m[3][1] = -(ny0 + ny1) / (ny1 - ny0);
  return m * projection;
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView).field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane).field("rect", &Camera::rect).field("depth", &Camera::depth);
  t.field("orthographic", &Camera::orthographic).field("orthographicSize", &Camera::orthographicSize);
  t.field("clearColor", &Camera::clearColor).field("backgroundColor", &Camera::backgroundColor);
  t.field("drawSky", &Camera::drawSky);
}

}  // namespace hc
