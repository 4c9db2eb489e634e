#pragma once
// A mesh renderer: one of the engine's procedural shapes, sized, coloured and textured, that can be hidden
// and shown. Its bounds are known headless too (the camera kit and culling read them).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class Camera;

enum class Shape { Box = 0, Plane = 1, Cylinder = 2, Sphere = 3, Capsule = 4 };

struct Bounds {
  glm::vec3 min{0.0f}, max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class MeshRenderer : public Component {
 public:
  Shape shape = Shape::Box;
  glm::vec3 size{
      1.0f};  // the shape's size before the object's scale (plane: x by z; cylinder/capsule: diameter x height)
  glm::vec3 center{0.0f};  // offset from the object's origin, in its own axes
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  std::string texture;  // a procedural texture: "", "windows", "road", "water", "grass", "brick", ...
  bool visible = true;  // hidden renderers are not drawn (the renderer's enabled flag in the content)
  // The cameras that draw it; empty: every camera. A renderer seen only by some cameras (a marker on the
  // minimap) casts no shadow.
  std::vector<Handle<Camera>> cameras;

  // Whether `camera` draws this renderer.
  bool seenBy(const Camera* camera) const;

  // Axis-aligned box around the shape in its object's own axes (before scale), and in the world.
  Bounds localBounds() const;
  Bounds worldBounds() const;

  static void describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace hc
